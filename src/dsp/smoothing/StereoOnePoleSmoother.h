#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

// Two-channel topology-preserving one-pole low-pass. A plain value type: the
// owner sets the sample rate, period and cutoff and calls updateCoefficient.
struct StereoOnePoleSmoother
{
    float sampleRate = 44100.0f;
    float period = 1.0f / 44100.0f;
    float state0 = 0.0f;
    float state1 = 0.0f;
    float coefficient = 0.0f; // G = g / (1 + g), g = tan (pi * cutoff / sampleRate)
    float cutoff = 0.0f;

    // Sets rate, period and cutoff and computes G; states are left alone.
    void setup (double newSampleRate, float newCutoff) noexcept;

    // Recomputes G from cutoff, sampleRate and period.
    void updateCoefficient() noexcept;

    void reset() noexcept { state0 = state1 = 0.0f; }

    // Whether a block holding left and right throughout leaves both states
    // as they are; every output sample is then outLeft and outRight.
    bool settledOn (float left, float right, float& outLeft, float& outRight) const noexcept;

    // Filters the output block of the context in place (at most two channels).
    void process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept;
    void process (const juce::dsp::AudioBlock<float>& block) noexcept;
};
} // namespace vxdsp
