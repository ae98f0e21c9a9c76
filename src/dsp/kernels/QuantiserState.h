#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

// Error state of the bit-depth quantiser for two channels, with its dither
// source. The owner seeds the generator and points `noise` at a one-channel
// block of at least the largest block size.
struct QuantiserState
{
    float integrator1[2] {};
    float integrator2[2] {};
    float last[2] {};
    juce::Random random;
    juce::dsp::AudioBlock<float> noise;

    void clear() noexcept;
};

// Quantises one or two channels in place to the grid b (with b = 1 / a):
// mode 0 first-order noise shaping with dither, 1 second-order shaping,
// 2 plain rounding with a tenth of the dither; other modes leave the block.
void quantiseBlock (QuantiserState& state, const juce::dsp::AudioBlock<float>& block,
                    float scale, float step, float noiseAmplitude, int mode) noexcept;

// The same with a per-sample scale and step from channel 0 of two blocks.
void quantiseBlockModulated (QuantiserState& state, const juce::dsp::AudioBlock<float>& block,
                             const juce::dsp::AudioBlock<float>& scale, const juce::dsp::AudioBlock<float>& step,
                             float noiseAmplitude, int mode) noexcept;
} // namespace vxdsp
