/*
 * Smooths a block in place with two equal one-pole low-pass stages in series. setup derives their
 * shared coefficient, and the caller holds the stage values, which carry the filter state from
 * block to block.
 */
#include "dsp/smoothing/DelayTimeSmoother.h"

#include <cmath>

namespace vxdsp
{

void DelayTimeSmoother::setup (double rate, float hz) noexcept
{
    sampleRate = std::isfinite (rate) && rate > 0.0 ? (float) rate : 44100.0f;
    samplePeriod = 1.0f / sampleRate;
    frequency = hz;
    const float t = std::tan (juce::MathConstants<float>::pi * frequency * samplePeriod);
    coefficient = 2.0f * t / (1.0f + t);
}

void smoothDelayTime (const DelayTimeSmoother& smoother, const juce::dsp::AudioBlock<float>& block,
                      float (&stage1)[2], float (&stage2)[2]) noexcept
{
    // Above 1 a stage would overshoot its input; t reaches 1 at a quarter of the sample rate,
    // where k is 1.
    const float k = juce::jmin (1.0f, smoother.coefficient);
    const auto numChannels = juce::jmin ((size_t) 2, block.getNumChannels());
    const auto numSamples = block.getNumSamples();

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        float s1 = stage1[ch];
        float s2 = stage2[ch];
        auto* data = block.getChannelPointer (ch);

        for (size_t i = 0; i < numSamples; ++i)
        {
            s1 += k * (data[i] - s1);
            // With k = 0.5 a step from 0 to 1 comes out as 0.25, then 0.5.
            s2 += k * (s1 - s2);
            data[i] = s2;
        }

        stage1[ch] = s1;
        stage2[ch] = s2;
    }
}
} // namespace vxdsp
