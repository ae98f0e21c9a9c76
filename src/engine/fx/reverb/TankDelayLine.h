#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "dsp/kernels/DelayLineMemory.h"

// A fixed delay line of the reverb tank with three output taps. Reads come
// before the step's write: a read k samples back returns the input written
// k steps before.
class TankDelayLine
{
public:
    void setLengths (int length, int tap1, int tap2, int tap3);
    void clear() noexcept;

    inline float read (int k) const noexcept
    {
        int i = position - k;
        if (i < 0)
            i += size;
        return buffer[i];
    }

    inline float readMain() const noexcept { return read (length); }
    inline float readTap (int index) const noexcept { return read (taps[index]); }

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

private:
    vxdsp::DelayLineMemory memory;
    float* buffer = nullptr;
    int length = 1;
    int size = 2;
    int taps[3] { 1, 1, 1 };
    int position = 0;
};
