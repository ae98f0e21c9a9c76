/*
 * Runs a two-integrator filter over at most two channels and mixes input, band and low outputs
 * with three gains. The setters only store their values, so a change takes effect once
 * updateCoefficients() has run. The block path and the header's per-sample path share the
 * integrator states ic1 and ic2, which carry over between blocks until reset().
 */
#include "engine/voice/osc/TptBellFilter.h"

#include "dsp/kernels/NanGuards.h"

#include <cmath>

namespace
{
// Built once and shared by every filter.
const juce::dsp::LookupTableTransform<float>& sharedSqrtTable()
{
    static const juce::dsp::LookupTableTransform<float> table ([] (float x) { return std::sqrt (x); }, 0.0f, 1.0f, 128);
    return table;
}

const juce::dsp::LookupTableTransform<float>& sharedTanTable()
{
    static const juce::dsp::LookupTableTransform<float> table ([] (float x) { return std::tan (x); }, 0.0f, 1.0f, 128);
    return table;
}
} // namespace

TptBellFilter::TptBellFilter()
    : sqrtTable (sharedSqrtTable()),
      tanTable (sharedTanTable())
{
    // computedFor starts at -1 throughout, unlike the default gain of 0 dB, so this first call
    // computes instead of returning early.
    updateCoefficients();
}

void TptBellFilter::setSampleRate (float rate) noexcept
{
    sampleRate = juce::jmax (vxdsp::finiteOr (rate, 44100.0f), 1000.0f);
    inverseSampleRate = 1.0f / sampleRate;
}

void TptBellFilter::reset() noexcept
{
    ic1[0] = ic1[1] = ic2[0] = ic2[1] = 0.0f;
}

void TptBellFilter::updateCoefficients() noexcept
{
    // The same settings give the same coefficients.
    if (gainDecibels == computedFor[0] && cutoff == computedFor[1] && Q == computedFor[2] && inverseSampleRate == computedFor[3])
        return;
    computedFor[0] = gainDecibels;
    computedFor[1] = cutoff;
    computedFor[2] = Q;
    computedFor[3] = inverseSampleRate;

    const float A = std::pow (10.0f, vxdsp::finiteOr (gainDecibels, 0.0f) * 0.025f);
    const float s = sqrtTable.processSample (vxdsp::clampSafe (A, 0.0f, 1.0f));
    // The table covers 0 to 1: 12000 Hz at 44100 gives about 0.855, and from about 14037 Hz (rate
    // / pi) the argument is held at 1.
    const float t = tanTable.processSample (vxdsp::clampSafe (juce::MathConstants<float>::pi * cutoff * inverseSampleRate, 0.0f, 1.0f));
    const float g = t * s;
    const float k = 1.0f / juce::jmax (vxdsp::finiteOr (Q, 1.0f), 1.0e-3f);

    // g is not negative and k is positive, so the divisor is at least 1.
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
    m0 = A * A;
    m1 = k * A * A;
    m2 = A - A * A;
}

void TptBellFilter::endBlock() noexcept
{
    // Tiny remains of a decaying tail become zero, so they do not linger as slow denormals. The
    // per-sample path runs channel 0 alone.
    ic1[0] = std::abs (ic1[0]) <= 1.0e-8f ? 0.0f : ic1[0];
    ic2[0] = std::abs (ic2[0]) <= 1.0e-8f ? 0.0f : ic2[0];
}

void TptBellFilter::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    auto& block = context.getOutputBlock();
    const auto channels = juce::jmin ((size_t) 2, block.getNumChannels());
    const auto n = block.getNumSamples();

    for (size_t c = 0; c < channels; ++c)
    {
        float* data = block.getChannelPointer (c);
        float s1 = ic1[c], s2 = ic2[c];
        for (size_t i = 0; i < n; ++i)
        {
            const float x = data[i];
            const float d = x - s2;
            const float band = a1 * s1 + a2 * d;
            const float low = s2 + a2 * s1 + a3 * d;
            s1 = 2.0f * band - s1;
            s2 = 2.0f * low - s2;
            data[i] = m0 * x + m1 * band + m2 * low;
        }
        ic1[c] = std::abs (s1) <= 1.0e-8f ? 0.0f : s1;
        ic2[c] = std::abs (s2) <= 1.0e-8f ? 0.0f : s2;
    }
}
