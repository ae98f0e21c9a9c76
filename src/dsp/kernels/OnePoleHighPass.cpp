/*
 * Sets the coefficient of a one-pole high-pass and runs it in place over a block. setCutoff leaves
 * the state alone, so the filter carries on from its last samples.
 */
#include "dsp/kernels/OnePoleHighPass.h"

#include <cmath>

namespace vxdsp
{

void OnePoleHighPass::setCutoff (double rate, float hz) noexcept
{
    sampleRate = std::isfinite (rate) ? juce::jmax (1000.0f, (float) rate) : 44100.0f;
    samplePeriod = 1.0f / sampleRate;
    // The upper limit keeps the tan argument at 0.45 pi, short of the pole at pi / 2.
    cutoff = std::isfinite (hz) ? juce::jlimit (0.0f, 0.45f * sampleRate, hz) : 0.0f;
    const float g = std::tan (juce::MathConstants<float>::pi * cutoff * samplePeriod);
    G = g / (1.0f + g);
}

void OnePoleHighPass::process (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    const auto numChannels = (int) juce::jmin ((size_t) 2, block.getNumChannels());
    const int count = juce::jlimit (0, (int) block.getNumSamples(), numSamples);

    for (int c = 0; c < numChannels; ++c)
    {
        auto* data = block.getChannelPointer ((size_t) c);
        for (int i = 0; i < count; ++i)
            data[i] = processSample (c, data[i]);
    }

    // The negated comparison also zeroes a NaN state, which would otherwise stay in the recursion.
    for (auto& s : state)
        if (! (std::abs (s) > 1.0e-8f))
            s = 0.0f;
}
} // namespace vxdsp
