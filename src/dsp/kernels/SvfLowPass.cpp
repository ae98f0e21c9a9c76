/*
 * Runs a two-state low-pass filter in place on up to two channels, carrying each channel's state
 * between blocks. A new sample rate, cutoff or resonance takes effect only once updateCoefficients
 * has run.
 */
#include "dsp/kernels/SvfLowPass.h"

#include <cmath>

namespace vxdsp
{

void SvfLowPass::setSampleRate (double rate) noexcept
{
    sampleRate = rate > 0.0 && std::isfinite (rate) ? (float) rate : 44100.0f;
    samplePeriod = 1.0f / sampleRate;
}

void SvfLowPass::updateCoefficients() noexcept
{
    // The tangent below grows without bound towards half the sample rate; at 44100 a cutoff of
    // 30000 becomes 21609.
    const float fc = juce::jlimit (1.0f, 0.49f * sampleRate, std::isfinite (cutoff) ? cutoff : 1000.0f);
    const float g = std::tan (juce::MathConstants<float>::pi * fc * samplePeriod);
    const float k = 1.0f / juce::jmax (0.01f, resonance);
    // At a quarter of the sample rate g is 1; with resonance 1, a1, a2 and a3 are all 1/3.
    a1 = 1.0f / ((k + g) * g + 1.0f);
    a2 = g * a1;
    a3 = g * a2;
}

void SvfLowPass::process (const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto channels = juce::jmin ((size_t) 2, block.getNumChannels());
    const auto n = block.getNumSamples();

    for (size_t c = 0; c < channels; ++c)
    {
        float* x = block.getChannelPointer (c);
        float z1 = s1[c], z2 = s2[c];
        for (size_t i = 0; i < n; ++i)
        {
            const float v3 = x[i] - z2;
            // p and q both need the old z1 and z2, so the states change only afterwards.
            const float p = a1 * z1 + a2 * v3;
            const float q = z2 + a2 * z1 + a3 * v3;
            z1 = 2.0f * p - z1;
            z2 = 2.0f * q - z2;
            x[i] = q;
        }
        // Tiny or non-finite states restart at 0, so neither denormals nor a NaN carry into the
        // next block.
        s1[c] = (std::abs (z1) > 1.0e-8f && std::isfinite (z1)) ? z1 : 0.0f;
        s2[c] = (std::abs (z2) > 1.0e-8f && std::isfinite (z2)) ? z2 : 0.0f;
    }
}
} // namespace vxdsp
