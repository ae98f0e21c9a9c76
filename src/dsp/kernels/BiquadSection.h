#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

// Transposed direct-form-II biquad (a0 = 1) with states for two channels.
class BiquadSection
{
public:
    void setCoefficients (float newB0, float newB1, float newB2, float newA1, float newA2) noexcept
    {
        b0 = newB0;
        b1 = newB1;
        b2 = newB2;
        a1 = newA1;
        a2 = newA2;
    }

    // First-order-pair all-pass: b0 = a2, b1 = a1, b2 = 1.
    void setAllpass (float newA1, float newA2) noexcept { setCoefficients (newA2, newA1, 1.0f, newA1, newA2); }

    void reset() noexcept { s1[0] = s1[1] = s2[0] = s2[1] = 0.0f; }

    inline float processSample (int channel, float x) noexcept
    {
        const int c = channel & 1;
        const float y = b0 * x + s1[c];
        s1[c] = b1 * x - a1 * y + s2[c];
        s2[c] = b2 * x - a2 * y;
        return y;
    }

    // Every sample of every channel (at most two) in place; states of
    // magnitude 1e-8 or less become 0 afterwards.
    void process (const juce::dsp::AudioBlock<float>& block) noexcept;

    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s1[2] {};
    float s2[2] {};
};
} // namespace vxdsp
