#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

namespace vxdsp
{

// A one-channel delay line read with linear interpolation at a delay held for
// a block: the framework's DelayLine<float, Linear> pushing one sample and
// then popping one, with the same buffer layout and arithmetic (so the same
// samples), minus its per-sample delay set-up and index divisions.
class LinearRingDelay
{
public:
    // Room for delays up to maxDelayInSamples; allocates and clears.
    void setMaximumDelay (int maxDelayInSamples);

    void reset() noexcept;

    int getMaximumDelay() const noexcept { return totalSize - 1; }

    // Clamped to 0..getMaximumDelay(), as the framework's line clamps it.
    void setDelay (float samples) noexcept
    {
        const float d = juce::jlimit (0.0f, (float) getMaximumDelay(), samples);
        delayInt = (int) std::floor (d);
        delayFrac = d - (float) delayInt;
    }

    // Writes x, then reads the line at the set delay (0 reads x back).
    float pushThenPop (float x) noexcept
    {
        float* data = buffer.data();
        data[position] = x;

        int index1 = position + delayInt;
        int index2 = index1 + 1;

        if (index2 >= totalSize)
        {
            index1 = index1 >= totalSize ? index1 - totalSize : index1;
            index2 -= totalSize;
        }

        const float value1 = data[index1];
        const float value2 = data[index2];
        position = position == 0 ? totalSize - 1 : position - 1;
        return value1 + delayFrac * (value2 - value1);
    }

private:
    std::vector<float> buffer = std::vector<float> (4, 0.0f);
    int totalSize = 4;
    int position = 0;
    int delayInt = 0;
    float delayFrac = 0.0f;
};
} // namespace vxdsp
