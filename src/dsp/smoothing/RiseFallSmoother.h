#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

// Follower with separate rise and fall coefficients, one state per channel
// (at most two channels).
struct RiseFallSmoother
{
    float sampleRate = 1000.0f;
    float state[2] { 0.0f, 0.0f };
    float riseCoefficient = 0.001f;
    float fallCoefficient = 0.001f;

    void reset() noexcept { state[0] = state[1] = 0.0f; }

    // Smooths the first numSamples samples of each channel in place.
    void process (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;
};
} // namespace vxdsp
