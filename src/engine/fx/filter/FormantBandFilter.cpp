/*
 * Filters up to two channels with a band-pass whose centre frequency moves a little on each
 * sample. Callers run prepare first, then setGlideTime if 30 ms does not suit, then process for
 * each block. The glided frequency and the two states per channel persist between calls, while
 * process recomputes g, k and v itself, replacing those from setCoefficients.
 */
#include "engine/fx/filter/FormantBandFilter.h"

#include <cmath>

namespace
{
// Just below the Pade tangent's pole at pi / 2.
float tangent (float angle) noexcept
{
    return juce::dsp::FastMathApproximations::tan (juce::jlimit (0.0f, 1.57f, angle));
}
} // namespace

FormantBandFilter::FormantBandFilter()
{
    setCoefficients (200.0f, 0.707f);
}

void FormantBandFilter::setCoefficients (float hz, float damping) noexcept
{
    k = 2.0f * damping;
    g = tangent (juce::MathConstants<float>::pi * hz * inverseRate);
    v = 1.0f / (1.0f + k * g + g * g);
}

float FormantBandFilter::glideTimeFor (float x) noexcept
{
    // Negative x is held at 1.5 ms, and both curves meet at 30 ms. For example, 0.25 gives about
    // 13 ms and 0.75 about 183 ms.
    if (x < 0.5f)
        return 0.0015f + 0.0285f * std::pow (juce::jmax (0.0f, 2.0f * x), 1.3f);
    if (x == 0.5f)
        return 0.03f;
    return 0.03f + 0.57f * std::pow (2.0f * (x - 0.5f), 1.9f);
}

void FormantBandFilter::setGlideTime (float x) noexcept
{
    const float t = glideTimeFor (x);
    glideTime = std::isfinite (t) ? t : 0.03f;
}

void FormantBandFilter::prepare (double rate) noexcept
{
    sampleRate = juce::jmax (1000.0f, rate > 0.0 && std::isfinite (rate) ? (float) rate : 44100.0f);
    inverseRate = 1.0f / sampleRate;
    // This discards an earlier glide time, so set a custom one after prepare.
    setGlideTime (0.5f);
    reset();
}

void FormantBandFilter::reset() noexcept
{
    frequency = 0.0f;
    for (int c = 0; c < 2; ++c)
        s1[c] = s2[c] = 0.0f;
}

void FormantBandFilter::process (const float* const* input, float* const* output, int numChannels, int numSamples,
                                 float targetHz, float damping) noexcept
{
    numChannels = juce::jlimit (0, 2, numChannels);
    // Forces a coefficient update on the first sample, so new damping applies at once.
    countdown = 0;
    // ln 2 over the glide time in samples: 30 ms at 44100 Hz is 1323 samples, giving 0.000524. The
    // minimum of one sample keeps the step below 1, so the glide cannot overshoot.
    glideCoefficient = 0.693147f / juce::jmax (glideTime * sampleRate, 1.0f);

    for (int i = 0; i < numSamples; ++i)
    {
        frequency += glideCoefficient * (targetHz - frequency);

        if (--countdown <= 0)
        {
            countdown = updateInterval;
            k = 2.0f * damping;
            g = tangent (juce::MathConstants<float>::pi * frequency * inverseRate);
            v = 1.0f / (1.0f + k * g + g * g);
        }

        for (int c = 0; c < numChannels; ++c)
        {
            // u needs both old states, so it is computed before either is updated.
            const float u = 2.0f * ((input[c][i] - s2[c]) * g + s1[c]) * v;
            s1[c] = u - s1[c];
            s2[c] += g * u;
            output[c][i] = k * u;
        }
    }

    for (int c = 0; c < numChannels; ++c)
        juce::FloatVectorOperations::multiply (output[c], 1.3f, numSamples);

    for (int c = 0; c < 2; ++c)
    {
        if (std::abs (s1[c]) <= 1.0e-8f || ! std::isfinite (s1[c])) s1[c] = 0.0f;
        if (std::abs (s2[c]) <= 1.0e-8f || ! std::isfinite (s2[c])) s2[c] = 0.0f;
    }
}
