#include "dsp/phase/SwingWarpTable.h"

#include <cmath>

namespace vxdsp
{

SwingWarpTable::SwingWarpTable()
    : table (tablePoints, true)
{
    // Every build assigns the same number of points: no room beyond them.
    table.entries.minimiseStorageOverheads();
}

void SwingWarpTable::setSwing (float newSwing)
{
    swing = newSwing;
    setSwing();
}

void SwingWarpTable::setSwing()
{
    if (swing == lastBuiltSwing)
        return;
    lastBuiltSwing = swing;

    // The knee must lie strictly inside the pair (0 < s < 2), or the warp
    // divides by zero; a swing that is not a number keeps time straight.
    const float s = std::isnan (swing) ? 1.0f : juce::jlimit (0.001f, 1.999f, swing);
    const int pairs = numSteps / 2;
    float out[tablePoints];

    for (int i = 0; i < numPoints; ++i)
    {
        const float t = (float) i * (1.0f / (float) (numPoints - 1)) * (float) pairs;
        const float g = t - std::floor (t);
        const float u = 2.0f * g;
        const float base = 2.0f * (t - g);

        const float w = u < s ? startLevel + (middleLevel - startLevel) * (u - startLevel) / (s - startLevel)
                              : middleLevel + (endLevel - middleLevel) * (u - s) / (endLevel - s);

        out[i] = (w + base) / (float) numSteps;
    }

    table.assign (out, numPoints);
}

void SwingWarpTable::warpBlock (const juce::dsp::AudioBlock<float>& block, int numSamples) const noexcept
{
    if (block.getNumChannels() == 0)
        return;

    const int count = juce::jlimit (0, (int) block.getNumSamples(), numSamples);
    auto* data = block.getChannelPointer (0);

    for (int i = 0; i < count; ++i)
        data[i] = table.lookup (data[i]);
}
} // namespace vxdsp
