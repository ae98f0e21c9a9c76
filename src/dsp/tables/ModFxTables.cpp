/*
 * Computes the modulation-effect waveforms and samples them into tables supplied by the caller.
 * Each build function passes its formula, input range and point count to the table's initialise.
 */
#include "dsp/tables/ModFxTables.h"

#include <cmath>

namespace vxdsp
{

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

// A triangle that is 0 at both ends and 1 at x = 0.5; outside 0..1 it goes negative.
float triangleUp (float x) noexcept { return 1.0f - 2.0f * std::abs (x - 0.5f); }
} // namespace

float ModFxTables::chorusSine (float x) noexcept { return std::sin (twoPi * (x - std::floor (x))); }

// The floor at 0 keeps a negative base out of the fractional power, which would give NaN.
float ModFxTables::flangerShape (float x) noexcept { return std::pow (juce::jmax (0.0f, triangleUp (x)), 1.9f); }

float ModFxTables::phaserShape (float x) noexcept
{
    return 2.0f * (std::pow (juce::jmax (0.0f, triangleUp (x)), 2.9f) - 0.5f);
}

float ModFxTables::shifterSine (float x) noexcept
{
    // x = 0 becomes u = 0.75 and yields 0; x = 0.25 becomes u = 0 and yields 1.
    float u = x - 0.25f;
    if (u < 0.0f)
        u += 1.0f;
    return std::cos (twoPi * u);
}

float ModFxTables::shifterCosine (float x) noexcept { return std::cos (twoPi * x); }

void ModFxTables::buildChorusSine (juce::dsp::LookupTableTransform<float>& table)
{
    // The range runs a quarter cycle past 1, so phases up to 1.25 can be read without wrapping.
    table.initialise ([] (float x) { return chorusSine (x); }, 0.0f, 1.25f, chorusPoints);
}

void ModFxTables::buildFlangerShape (juce::dsp::LookupTableTransform<float>& table)
{
    table.initialise ([] (float x) { return flangerShape (x); }, 0.0f, 1.0f, flangerPoints);
}

void ModFxTables::buildPhaserShape (juce::dsp::LookupTableTransform<float>& table)
{
    table.initialise ([] (float x) { return phaserShape (x); }, 0.0f, 1.0f, phaserPoints);
}

void ModFxTables::buildShifterSine (juce::dsp::LookupTableTransform<float>& table)
{
    table.initialise ([] (float x) { return shifterSine (x); }, 0.0f, 1.0f, shifterPoints);
}

void ModFxTables::buildShifterCosine (juce::dsp::LookupTableTransform<float>& table)
{
    table.initialise ([] (float x) { return shifterCosine (x); }, 0.0f, 1.0f, shifterPoints);
}
} // namespace vxdsp
