/*
 * Runs a high-pass and then a low-pass over a block in place, with one state per section and
 * channel. setSampleRate leaves the coefficients alone, so each section needs updateCoefficient
 * afterwards for a new period to count. The states carry over between blocks until reset.
 */
#include "dsp/kernels/ToneFilter.h"

#include <cmath>

namespace vxdsp
{

void ToneFilter::setSampleRate (double rate) noexcept
{
    sampleRate = std::isfinite (rate) ? juce::jmax (1000.0f, (float) rate) : 44100.0f;
    samplePeriod = 1.0f / sampleRate;
}

float ToneFilter::tanApprox (float a) noexcept
{
    const float a2 = a * a;
    const float a4 = a2 * a2;
    const float a6 = a4 * a2;
    return a * (a6 - 378.0f * a4 + 17325.0f * a2 - 135135.0f)
         / (28.0f * a6 - 3150.0f * a4 + 62370.0f * a2 - 135135.0f);
}

void ToneFilter::updateCoefficient (int section) noexcept
{
    section &= 1;
    // The approximation has its pole just above pi/2: keep the argument
    // below it so that a cutoff at or above half the rate stays stable.
    float a = juce::MathConstants<float>::pi * cutoff[section] * samplePeriod;
    // jlimit would let a NaN through, hence the separate test.
    a = std::isnan (a) ? 0.0f : juce::jlimit (0.0f, 1.55f, a);
    // At 48000 Hz a cutoff of 12000 gives a = pi/4, g about 1 and a coefficient of about 0.5.
    const float g = tanApprox (a) * sampleRate * samplePeriod;
    coefficient[section] = g / (1.0f + g);
}

void ToneFilter::reset() noexcept
{
    state[0][0] = state[0][1] = state[1][0] = state[1][1] = 0.0f;
}

void ToneFilter::process (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    const auto numChannels = (int) juce::jmin ((size_t) 2, block.getNumChannels());
    const int count = juce::jlimit (0, (int) block.getNumSamples(), numSamples);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* data = block.getChannelPointer ((size_t) ch);
        for (int i = 0; i < count; ++i)
            data[i] = processSample (ch, data[i]);
    }

    flushStates();
}

void ToneFilter::flushStates() noexcept
{
    // The negated comparison also catches NaN; infinities pass it and need the isfinite test.
    for (auto& section : state)
        for (auto& s : section)
            if (! (std::abs (s) > 1.0e-8f) || ! std::isfinite (s))
                s = 0.0f;
}
} // namespace vxdsp
