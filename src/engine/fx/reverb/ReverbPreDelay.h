#pragma once

#include <juce_core/juce_core.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include "dsp/kernels/DelayLineMemory.h"

// One-channel pre-delay line of one second with a 70 ms glide of its time.
class ReverbPreDelay
{
public:
    // Buffer of trunc (rate) samples, cleared; the glide stopped at its target.
    void prepare (float rate);
    void clear() noexcept;

    // Jumps on the first call after construction, glides afterwards.
    void setDelayTime (float seconds) noexcept;

    inline float process (float x) noexcept
    {
        const float s = delayRamp.getNextValue();

        buffer[position] = x;
        const int written = position;
        if (++position >= length)
        {
            position = 0;
            storage.wrapped();
        }

        if (s != lastTime)
        {
            lastTime = s;
            const float D = juce::jmax (0.0f, s * sampleRate);
            const float whole = std::floor (D);
            fraction = juce::jmin (D - whole, 1.0f);
            delay = juce::jlimit (1, length - 1, (int) juce::jmin (whole, (float) length));
        }

        int i0 = written - (delay - 1);
        if (i0 < 0)
            i0 += length;
        int i1 = i0 - 1;
        if (i1 < 0)
            i1 += length;

        return buffer[i0] + fraction * (buffer[i1] - buffer[i0]);
    }

    float getCurrentTime() const noexcept { return delayRamp.getCurrentValue(); }
    float getTargetTime() const noexcept { return delayRamp.getTargetValue(); }

private:
    vxdsp::DelayLineMemory storage;
    float* buffer = nullptr;
    int length = 0;
    int position = 0;
    float sampleRate = 44100.0f;
    float lastTime = -1.0f;
    int delay = 1;
    float fraction = 0.0f;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> delayRamp;
    bool firstValue = true;
};
