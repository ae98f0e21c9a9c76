#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

// A two-pole state-variable low-pass in trapezoidal form for two channels.
struct SvfLowPass
{
    float sampleRate = 44100.0f;
    float samplePeriod = 1.0f / 44100.0f;
    float cutoff = 12000.0f;
    float resonance = 1.0f;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    float s1[2] {};
    float s2[2] {};

    void setSampleRate (double rate) noexcept;
    // Coefficients from cutoff and resonance (exact tangent).
    void updateCoefficients() noexcept;
    // Every channel (up to two) in place; tiny states become 0 afterwards.
    void process (const juce::dsp::AudioBlock<float>& block) noexcept;
};
} // namespace vxdsp
