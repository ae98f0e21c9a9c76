#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

// Trapezoidal one-pole high-pass for two channels.
class OnePoleHighPass
{
public:
    // G = g / (1 + g), g = tan (pi x cutoff / rate), with the rate floored at
    // 1000 Hz and the cutoff kept below 0.45 x rate.
    void setCutoff (double rate, float hz) noexcept;

    void reset() noexcept { state[0] = state[1] = 0.0f; }

    inline float processSample (int channel, float x) noexcept
    {
        float& s = state[channel & 1];
        const float v = (x - s) * G;
        const float low = s + v;
        s = low + v;
        return x - low;
    }

    // The first numSamples of every channel (at most two) in place; states of
    // magnitude 1e-8 or less become 0 afterwards.
    void process (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;

    float sampleRate = 44100.0f;
    float samplePeriod = 1.0f / 44100.0f;
    float state[2] {};
    float G = 0.0f;
    float cutoff = 120.0f;
};
} // namespace vxdsp
