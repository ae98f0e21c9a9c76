#pragma once

#include "dsp/kernels/ZeroedMemory.h"

namespace vxdsp
{

// The samples of a circular delay line in zeroed memory, mapped in only where
// the line writes. A clear zeroes them only when the line has moved since it
// was allocated or last cleared, so a line that never runs stays unmapped. The
// line reports each time its write position comes round to 0; nothing is done
// per sample.
class DelayLineMemory
{
public:
    // `size` zeroed samples, the line's position at 0. Not for the audio thread.
    float* allocate (int size);
    // Zeroes the samples unless the line, now at `position`, has not moved.
    void clear (int position) noexcept;
    void wrapped() noexcept { hasWrapped = true; }

private:
    ZeroedMemory memory;
    float* samples = nullptr;
    int numSamples = 0;
    int clearedAt = 0;
    bool hasWrapped = false;
};
} // namespace vxdsp
