#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

// Two trapezoidal one-pole sections for two channels: section 0 a high-pass,
// section 1 a low-pass, run in series. The owner sets a section's cutoff and
// then calls updateCoefficient for it.
struct ToneFilter
{
    float sampleRate = 1000.0f;
    float samplePeriod = 0.0f;
    float state[2][2] {};          // [section][channel]
    float coefficient[2] {};       // G = g / (1 + g)
    float cutoff[2] { 10.0f, 10.0f };

    // Sets the rate (floored at 1000 Hz) and its period.
    void setSampleRate (double rate) noexcept;

    // G of one section from its cutoff, through a rational tangent.
    void updateCoefficient (int section) noexcept;

    void setCutoff (int section, float hz) noexcept
    {
        cutoff[section & 1] = hz;
        updateCoefficient (section & 1);
    }

    void reset() noexcept;

    // High-pass then low-pass over the first numSamples of at most two channels.
    void process (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;

    // Both sections on one sample of one channel.
    inline float processSample (int channel, float x) noexcept
    {
        float& s0 = state[0][channel];
        float& s1 = state[1][channel];
        const float d = (x - s0) * coefficient[0];
        const float low = s0 + d;
        s0 = low + d;
        const float h = x - low;
        const float e = (h - s1) * coefficient[1];
        const float y = s1 + e;
        s1 = y + e;
        return y;
    }

    // States at or below 1e-8 (and any that stopped being finite) become 0.
    void flushStates() noexcept;

    // The rational tangent approximation used for the coefficients.
    static float tanApprox (float a) noexcept;
};
} // namespace vxdsp
