/*
 * Samples one cycle of each LFO waveform into a table at construction, then maps phases to wave
 * values in place.
 */
#include "dsp/tables/LfoWaveTables.h"

#include <cmath>

namespace vxdsp
{

LfoWaveTables::LfoWaveTables()
{
    for (int shape = 0; shape < numShapes; ++shape)
        tables[shape].initialise ([shape] (float x) { return evaluate (shape, x); }, 0.0f, 1.0f, 128);
}

float LfoWaveTables::evaluate (int shape, float x) noexcept
{
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    switch (shape)
    {
        case sine: return std::sin (twoPi * x);
        case triangle:
        {
            const float u = std::fmod (std::fmod (x, 1.0f), 1.0f);
            return 1.0f - 4.0f * std::abs (u - 0.5f);
        }
        // Falls from 1 towards -1, but x = 1 wraps to 1 again, so the table's last segment climbs
        // from about -0.98 to 1.
        case saw: return -(2.0f * std::fmod (x, 1.0f) - 1.0f);
        case readOutSine: return std::cos ((x + 0.75f) * twoPi);
        default: return 0.0f;
    }
}

void LfoWaveTables::apply (int shape, float* data, int numSamples) const noexcept
{
    const auto& t = table (shape);
    // The unchecked lookup does no range test, so the phase is clamped first.
    for (int i = 0; i < numSamples; ++i)
        data[i] = t.processSampleUnchecked (juce::jlimit (0.0f, 1.0f, data[i]));
}
} // namespace vxdsp
