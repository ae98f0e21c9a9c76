#pragma once

#include "dsp/kernels/ZeroedMemory.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>

namespace vxdsp
{

// A one-channel delay line read with linear interpolation at a delay held for
// a block: the framework's DelayLine<float, Linear> pushing one sample and
// then popping one, with the same buffer layout and arithmetic (so the same
// samples), minus its per-sample delay set-up and index divisions.
class LinearRingDelay
{
public:
    LinearRingDelay();

    // Room for delays up to maxDelayInSamples; allocates zeroed memory, which
    // the system maps in only where the line comes to be written. longestRun:
    // the most pushes a cursor makes before its restore(); when that is less
    // than the ring holds, the line is cleared only where a read can reach
    // what was written before the last reset (see cursor()).
    void setMaximumDelay (int maxDelayInSamples, int longestRun = std::numeric_limits<int>::max());

    // The line reads as new: zero wherever nothing was pushed since.
    void reset() noexcept;

    int getMaximumDelay() const noexcept { return totalSize - 1; }

    // Clamped to 0..getMaximumDelay(), as the framework's line clamps it.
    void setDelay (float samples) noexcept
    {
        const float d = juce::jlimit (0.0f, (float) getMaximumDelay(), samples);
        delayInt = (int) std::floor (d);
        delayFrac = d - (float) delayInt;
    }

    // The line's buffer, write position and delay held in plain values, for
    // loops that keep them in registers; restore() puts the position back.
    struct Cursor
    {
        float* data;
        int size;
        int position;
        int whole;
        float fraction;

        // Writes x, then reads the two samples the set delay lies between.
        void push (float x, float& value1, float& value2) noexcept
        {
            data[position] = x;

            int index1 = position + whole;
            index1 = index1 >= size ? index1 - size : index1;
            int index2 = index1 + 1;
            index2 = index2 >= size ? index2 - size : index2;

            value1 = data[index1];
            value2 = data[index2];
            position = position == 0 ? size - 1 : position - 1;
        }

        // Writes x, then reads the line at the set delay (0 reads x back).
        float pushThenPop (float x) noexcept
        {
            float value1, value2;
            push (x, value1, value2);
            return value1 + fraction * (value2 - value1);
        }

        // How many samples from now on write and read the buffer without a
        // wrap: the write index falls from position to above 0, the read
        // index from readStart() without crossing the end of the buffer.
        int unwrappedLength() const noexcept
        {
            const int r = position + whole;
            if (r >= size)
                return juce::jmin (position, r - size + 1);
            return r <= size - 2 ? position : 0;
        }

        int readStart() const noexcept
        {
            const int r = position + whole;
            return r >= size ? r - size : r;
        }
    };

    // A cursor may write the line. Where runs are shorter than the ring, what
    // its reads at the set delay can reach before the pushes since the last
    // reset has been cleared first.
    Cursor cursor() noexcept
    {
        if (! countsWrites)
            written = totalSize;
        else if (written < totalSize && delayInt + 1 - written > cleanTop)
            clearAhead();
        return { reinterpret_cast<float*> (buffer.get()), totalSize, position, delayInt, delayFrac };
    }
    void restore (const Cursor& c) noexcept
    {
        // Fewer pushes than the ring holds: the way the position moved down.
        if (countsWrites)
        {
            const int pushes = position >= c.position ? position - c.position : position - c.position + totalSize;
            written = juce::jmin (totalSize, written + pushes);
        }
        position = c.position;
    }

    // Writes x, then reads the line at the set delay (0 reads x back).
    float pushThenPop (float x) noexcept
    {
        auto c = cursor();
        const float y = c.pushThenPop (x);
        restore (c);
        return y;
    }

private:
    void clearAhead() noexcept;

    ZeroedMemory buffer;
    int totalSize = 4;
    bool countsWrites = false;   // runs shorter than the ring: written counts the pushes
    int written = 0;             // samples pushed since the last reset, down from index 0
    // Runs shorter than the ring: indices 1 to cleanTop are clear since the
    // last reset, and below staleFrom nothing but index 0 was ever written.
    int cleanTop = 0;
    int staleFrom = 4;
    int position = 0;
    int delayInt = 0;
    float delayFrac = 0.0f;
};
} // namespace vxdsp
