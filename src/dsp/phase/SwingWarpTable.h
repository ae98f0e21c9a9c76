#pragma once

#include "dsp/tables/InterpolatedTable.h"

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

// Swing time warp of a 0..1 phase spanning 16 steps: in every pair of steps
// the first takes swing / 2 of the pair's time (swing 1 keeps time straight).
class SwingWarpTable
{
public:
    SwingWarpTable();

    // Rebuilds the table from `swing` when it differs from the last build.
    void setSwing();
    // Writes `swing`, then rebuilds as above.
    void setSwing (float newSwing);

    float warp (float phase) const noexcept { return table.lookup (phase); }

    // Replaces each of the first numSamples samples of channel 0 by its warp.
    void warpBlock (const juce::dsp::AudioBlock<float>& block, int numSamples) const noexcept;

    const InterpolatedTable& getTable() const noexcept { return table; }

    static constexpr int tablePoints = 512;
    const int numPoints = tablePoints;
    const int numSteps = 16;
    float swing = 1.0f;

private:
    float lastBuiltSwing = 0.0f;
    const float startLevel = 0.0f;
    const float middleLevel = 1.0f;
    const float endLevel = 2.0f;
    InterpolatedTable table;
};
} // namespace vxdsp
