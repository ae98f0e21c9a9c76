/*
 * Follows each channel with a one-pole that picks its coefficient per sample, rise when the input
 * lies above the state and fall otherwise, and keeps the state between blocks.
 */
#include "dsp/smoothing/RiseFallSmoother.h"

#include <cmath>

namespace vxdsp
{

void RiseFallSmoother::process (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    const auto numChannels = juce::jmin ((size_t) 2, block.getNumChannels());
    const auto count = (size_t) juce::jlimit (0, (int) block.getNumSamples(), numSamples);

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        float s = state[ch];
        auto* data = block.getChannelPointer (ch);

        for (size_t i = 0; i < count; ++i)
        {
            const float x = data[i];
            const float c = x > s ? riseCoefficient : fallCoefficient;
            s = s + (x - s) * c;
            data[i] = s;
        }

        // A NaN or infinite state would persist through later blocks, so it restarts at 0.
        state[ch] = (std::abs (s) > 1.0e-8f && std::isfinite (s)) ? s : 0.0f;
    }
}
} // namespace vxdsp
