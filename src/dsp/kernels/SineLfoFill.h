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
    float lookup (float x) const noexcept;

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
} // namespace vxdsp
