/*
 * Finds the main frequency of a block of audio by windowing it, transforming it and refining the
 * strongest bin. The caller must supply at least 2^order samples.
 */
#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

// Magnitude spectrum of 2^order samples (Hann window) and the frequency of
// its strongest peak above 20 Hz, interpolated between bins.
struct SpectrumPeak
{
    double hz = 0.0;
    int bin = 0;
    std::vector<float> magnitudes;   // bins 0 .. 2^order / 2
};

inline SpectrumPeak findSpectrumPeak (const float* x, int order, double sampleRate)
{
    const int size = 1 << order;
    // JUCE transforms in place and needs room for twice the transform size.
    std::vector<float> data ((size_t) size * 2, 0.0f);
    for (int i = 0; i < size; ++i)
        data[(size_t) i] = x[i] * (float) (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / (size - 1)));

    juce::dsp::FFT fft (order);
    fft.performFrequencyOnlyForwardTransform (data.data());

    const double binHz = sampleRate / size;
    // At 48000 Hz and order 12 a bin is 11.72 Hz wide, so the search starts at bin 2. Starting at
    // 1 or above keeps best - 1 valid.
    int best = (int) std::ceil (20.0 / binHz);
    for (int k = best; k < size / 2 - 1; ++k)
        if (data[(size_t) k] > data[(size_t) best])
            best = k;

    const double a = data[(size_t) best - 1], b = data[(size_t) best], c = data[(size_t) best + 1];
    const double d = a - 2.0 * b + c;
    SpectrumPeak result;
    result.bin = best;
    // Takes the top of a parabola through the three bins: 1, 2 and 1.5 give d = -1.5 and an offset
    // of 1/6 bin upwards. With equal bins, as in silence, d is 0 and the division is skipped.
    result.hz = (best + (std::abs (d) > 1.0e-12 ? 0.5 * (a - c) / d : 0.0)) * binHz;
    data.resize ((size_t) size / 2 + 1);
    result.magnitudes = std::move (data);
    return result;
}
