#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "dsp/kernels/DelayLineMemory.h"

// The tank's last delay line of a branch, read at a moving position: P0 =
// length samples back, less up to 3 % of the length under the LFO.
class TankModDelayLine
{
public:
    void setLengths (int length);
    void clear() noexcept;

    // Linear interpolation p samples back (before this step's write).
    inline float readAt (float p) const noexcept
    {
        p = juce::jlimit (1.0f, (float) length, p);
        const int i = (int) p;
        const float f = p - (float) i;
        int a = position - i;
        if (a < 0)
            a += size;
        int b = a - 1;
        if (b < 0)
            b += size;
        return buffer[a] + f * (buffer[b] - buffer[a]);
    }

    inline void write (float x) noexcept
    {
        buffer[position] = x;
        if (++position >= size)
        {
            position = 0;
            memory.wrapped();
        }
    }

    int getLength() const noexcept { return length; }
    float getSpan() const noexcept { return span; }

private:
    vxdsp::DelayLineMemory memory;
    float* buffer = nullptr;
    int length = 1;
    int size = 3;
    float span = 0.0f;
    int position = 0;
};
