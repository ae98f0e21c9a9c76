/*
 * Measures level, frequency and band power of rendered float samples. The spectral functions build
 * on one another: peakFrequency and bandPower both call goertzelPower, one to find the strongest
 * frequency, the other to average over segments and neighbouring bins. Nothing is kept between
 * calls.
 */
#include "SignalMeasure.h"

#include <cmath>

namespace signalmeasure
{

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr int welchSegment = 4096;

double hann (int i, int length)
{
    // The half-sample offset makes the window symmetric: length 4 gives about 0.15, 0.85, 0.85,
    // 0.15, which sums to length / 2, the value the scale in goertzelPower relies on.
    return 0.5 - 0.5 * std::cos (twoPi * (i + 0.5) / length);
}
} // namespace

double goertzelPower (const float* x, int length, double hz, double sampleRate)
{
    if (length <= 0)
        return 0.0;

    const double c = 2.0 * std::cos (twoPi * hz / sampleRate);
    double s1 = 0.0, s2 = 0.0;

    for (int i = 0; i < length; ++i)
    {
        const double s = x[i] * hann (i, length) + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }

    // The Hann window halves a sine's amplitude; a^2/4 for a sine of amplitude a.
    const double scale = 2.0 / (0.5 * length);
    // Amplitude 0.5 over 4096 samples gives a magnitude of 512; times the scale 1/1024 that is 0.5
    // again, and squared over 4 it is 0.0625.
    return (s1 * s1 + s2 * s2 - c * s1 * s2) * scale * scale / 4.0;
}

double peakFrequency (const float* x, int length, double sampleRate, double lowHz, double highHz, double stepHz)
{
    double bestPower = -1.0, bestHz = 0.0;

    for (double f = lowHz; f <= highHz; f += stepHz)
    {
        const double power = goertzelPower (x, length, f, sampleRate);

        // Strictly greater, so the lower frequency wins a tie.
        if (power > bestPower)
        {
            bestPower = power;
            bestHz = f;
        }
    }

    return bestHz;
}

double bandBinHz (double sampleRate)
{
    return sampleRate / welchSegment;
}

double bandPower (const float* x, int length, double hz, double sampleRate)
{
    const double bin = bandBinHz (sampleRate);
    double sum = 0.0;
    int count = 0;

    // 8192 samples give starts 0, 2048 and 4096, so 3 x 17 readings. An incomplete last segment is
    // left out, and fewer than 4096 samples give 0.
    for (int start = 0; start + welchSegment <= length; start += welchSegment / 2)
    {
        for (int k = -bandHalfWidth; k <= bandHalfWidth; ++k)
        {
            sum += goertzelPower (x + start, welchSegment, hz + k * bin, sampleRate);
            ++count;
        }
    }

    return count > 0 ? sum / count : 0.0;
}

double rms (const float* x, int length)
{
    double sum = 0.0;

    for (int i = 0; i < length; ++i)
        sum += (double) x[i] * x[i];

    return length > 0 ? std::sqrt (sum / length) : 0.0;
}

double mean (const float* x, int length)
{
    double sum = 0.0;

    for (int i = 0; i < length; ++i)
        sum += x[i];

    return length > 0 ? sum / length : 0.0;
}

float peak (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    float result = 0.0f;

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        result = juce::jmax (result, buffer.getMagnitude (ch, start, length));

    return result;
}

int samplesAt (double seconds, double sampleRate)
{
    // Rounds, since a product just under a whole number would otherwise lose a sample.
    return (int) std::lround (seconds * sampleRate);
}

} // namespace signalmeasure
