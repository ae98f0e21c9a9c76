#pragma once

#include "dsp/kernels/LinearTableLanes.h"
#include "dsp/phase/LfoPhasor.h"

namespace vxdsp
{

// An LFO phase ramp read through the shared sine curve (curve 8 of
// SharedCurveTables): the same samples as fillLfoPhaseBlock followed by that
// curve's processSample on each, the curve read in lanes.
class SineLfoFill
{
public:
    // Builds the curve's table as the shared bank does (allocates).
    SineLfoFill();

    // One fillLfoPhaseBlock of numSamples (clamped to the block) into channel
    // 0 of the block, then the sine curve of each phase.
    void fill (LfoPhasor& phasor, const juce::dsp::AudioBlock<float>& block, int numSamples) const noexcept;

    // The curve at x, as the shared bank's processSample.
    float lookup (float x) const noexcept { return table.processSample (x); }

    static constexpr int numPoints = 128;

private:
    LinearTableLanes table;
};
} // namespace vxdsp
