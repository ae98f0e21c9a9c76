#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Measurements of rendered audio for the end-to-end checks.
namespace signalmeasure
{

// Power of one frequency over a Hann-windowed stretch (Goertzel), normalised
// so that a sine of amplitude a gives about a^2 / 4 whatever the length.
double goertzelPower (const float* x, int length, double hz, double sampleRate);

// Frequency of the strongest component between lowHz and highHz, scanned in
// steps of stepHz over a Hann-windowed stretch.
double peakFrequency (const float* x, int length, double sampleRate, double lowHz, double highHz, double stepHz = 0.25);

// Welch estimate of the mean power around hz: Hann segments of 4096 samples,
// half overlapping, each read at the 2 * bandHalfWidth + 1 frequencies one bin
// apart centred on hz.
constexpr int bandHalfWidth = 8;
double bandBinHz (double sampleRate);
double bandPower (const float* x, int length, double hz, double sampleRate);

double rms (const float* x, int length);
double mean (const float* x, int length);
float peak (const juce::AudioBuffer<float>& buffer, int start, int length);

// Samples from a time in seconds at a rate.
int samplesAt (double seconds, double sampleRate);

} // namespace signalmeasure
