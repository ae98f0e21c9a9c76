#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Schroeder all-pass of a fixed length: v = x - g d is written, y = g v + d,
// d being the sample written `length` samples ago.
class ReverbAllpass
{
public:
    // length = trunc (time x rate) in single precision, at least 1; allocates
    // and clears the buffer. Not for use while processing.
    void setup (float rate, float seconds, float g);
    void clear() noexcept;

    inline float process (float x) noexcept
    {
        const float d = buffer[position];
        const float v = x - coefficient * d;
        buffer[position] = v;
        if (++position >= length)
            position = 0;
        return coefficient * v + d;
    }

    int getLength() const noexcept { return length; }

    float sampleRate = 44100.0f;
    float time = 0.0f;
    float coefficient = 0.5f;

private:
    juce::HeapBlock<float> buffer;
    int length = 0;
    int position = 0;
};
