#pragma once

#include "dsp/phase/LfoPhasor.h"

#include <array>

namespace vxdsp
{

// An LFO phase ramp read through the shared sine curve (curve 8 of
// SharedCurveTables): the same samples as fillLfoPhaseBlock followed by that
// curve's processSample on each, four at a time where the ramp steps by the
// same amount each sample.
class SineLfoFill
{
public:
    // Builds the curve's table as the shared bank does.
    SineLfoFill();

    // One fillLfoPhaseBlock of numSamples (clamped to the block) into channel
    // 0 of the block, then the sine curve of each phase.
    void fill (LfoPhasor& phasor, const juce::dsp::AudioBlock<float>& block, int numSamples) const noexcept;

    // The curve at x, as the shared bank's processSample.
    float lookup (float x) const noexcept { return lookupIn (table.data(), scaler, x); }

    // lookup() on a table of numPoints + 1 values and its scaler. The curve
    // starts at 0, so the table's offset (-0) adds nothing.
    static float lookupIn (const float* table, float scaler, float x) noexcept
    {
        const float index = scaler * (x < 0.0f ? 0.0f : (1.0f < x ? 1.0f : x));
        const auto i = (unsigned int) index;
        const float f = index - (float) i;
        const float x0 = table[i];
        const float x1 = table[i + 1];
        return x0 + f * (x1 - x0);
    }

    static constexpr int numPoints = 128;

private:
    void lookupBlock (float* data, int numSamples) const noexcept;

    // numPoints values and a guard that repeats the last one.
    std::array<float, numPoints + 1> table {};
    float scaler = 1.0f;
};

// The eight-lane form of the lookup over a block: takes the whole lanes and
// returns the number of samples done.
int sineLookupAvx2 (const float* table, float scaler, float* data, int numSamples) noexcept;

// The plain ramp of count phases from phase (in [0, 1)) by inc (in (0, 1))
// read through the curve into out, eight at a time; returns the last phase.
float sineRampAvx2 (const float* table, float scaler, float* out, int count, float phase, float inc) noexcept;
} // namespace vxdsp
