#pragma once

#include <juce_dsp/juce_dsp.h>

// One band of the formant filter: a two-channel TPT band-pass whose centre
// frequency glides towards its target (the remaining distance halves every
// glide time), with coefficients refreshed every 32 samples.
class FormantBandFilter
{
public:
    static constexpr int updateInterval = 32;

    FormantBandFilter();

    // k = 2 x damping, g = tan (pi f / rate), v = 1 / (1 + k g + g^2).
    void setCoefficients (float hz, float damping) noexcept;

    // Glide time from the smooth position x: 1.5 ms at 0, 30 ms at 0.5, 600 ms at 1.
    void setGlideTime (float x) noexcept;
    static float glideTimeFor (float x) noexcept;

    // Rate floored at 1000 Hz; glided frequency, states and glide time back to their starts.
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    // Band-passes numChannels (at most two) input channels into the output
    // channels, gliding towards targetHz; the output carries a gain of 1.3.
    void process (const float* const* input, float* const* output, int numChannels, int numSamples,
                  float targetHz, float damping) noexcept;

    float getFrequency() const noexcept { return frequency; }
    float getGlideTime() const noexcept { return glideTime; }

private:
    float sampleRate = 44100.0f;
    float inverseRate = 1.0f / 44100.0f;
    int countdown = 0;
    float frequency = 0.0f;
    float glideTime = 0.015f;
    float glideCoefficient = 0.0f;
    float g = 0.0f, k = 0.0f, v = 1.0f;
    float s1[2] {}, s2[2] {};
};
