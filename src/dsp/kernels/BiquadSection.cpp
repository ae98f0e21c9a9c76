/*
 * Filters up to two channels in place, carrying s1 and s2 over from block to block.
 */
#include "dsp/kernels/BiquadSection.h"

#include <cmath>

namespace vxdsp
{

void BiquadSection::process (const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numChannels = (int) juce::jmin ((size_t) 2, block.getNumChannels());
    const auto numSamples = block.getNumSamples();

    for (int c = 0; c < numChannels; ++c)
    {
        auto* data = block.getChannelPointer ((size_t) c);
        for (size_t i = 0; i < numSamples; ++i)
            data[i] = processSample (c, data[i]);

        // The negated comparison also catches NaN, which would otherwise circulate in the feedback
        // for good.
        if (! (std::abs (s1[c]) > 1.0e-8f))
            s1[c] = 0.0f;
        if (! (std::abs (s2[c]) > 1.0e-8f))
            s2[c] = 0.0f;
    }
}
} // namespace vxdsp
