#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

// Two cascaded one-pole stages per channel (two channels): a critically
// damped low-pass that lets changed delay times glide without steps.
struct DynamicSmoother
{
    float sampleRate = 44100.0f;
    float samplePeriod = 1.0f / 44100.0f;
    float cutoff = 2.0f;
    float g0 = 0.0f;
    // Speeds the smoothing up while the two stages disagree: the coefficient
    // is min (1, g0 + sensitivity x |low1 - low2|). 0 keeps it at g0.
    float sensitivity = 0.0f;
    float low1[2] {};
    float low2[2] {};

    // Cutoff 1 Hz, g0 = 2g / (1 + g) with g = tan (pi cutoff T); states 0.
    void prepare (double rate) noexcept;

    // Both stages of a channel start at value.
    void preset (int channel, float value) noexcept
    {
        low1[channel & 1] = low2[channel & 1] = value;
    }
};

// Smooths the block's channels (one or two) in place.
void dynamicSmoothBlock (DynamicSmoother& smoother, const juce::dsp::AudioBlock<float>& block) noexcept;
} // namespace vxdsp
