#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "dsp/kernels/DelayLineMemory.h"

namespace vxdsp
{

// A circular delay line of n samples read at a fractional delay through a
// first-order all-pass interpolator. Storage is allocated by the owner's
// prepare; write and read never allocate.
class ModDelayLine
{
public:
    // n + 1 zeroed samples, the write position at slot 0. Not for the audio thread.
    void allocate (int n);
    void clear() noexcept;

    inline void write (float x) noexcept
    {
        storage[writePosition] = x;
        if (++writePosition >= length)
        {
            writePosition = 0;
            memory.wrapped();
        }
    }

    // Delay d in samples (1 <= d, d + 2 < n); updates the interpolation state s.
    inline float readAllpass (float d, float& s) const noexcept
    {
        const int a = (int) d;
        const float eta = 1.0f - (d - (float) a);
        int A = writePosition - a;
        if (A < 0)
            A += length;
        int B = A - 1;
        if (B < 0)
            B += length;
        const float y = eta * storage[A] + storage[B] - eta * s;
        s = y;
        return y;
    }

    int getLength() const noexcept { return length; }
    int getWritePosition() const noexcept { return writePosition; }

    float state = 0.0f;

private:
    DelayLineMemory memory;
    float* storage = nullptr;
    int length = 0;
    int writePosition = 0;
};
} // namespace vxdsp
