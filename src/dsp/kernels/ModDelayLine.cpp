/*
 * Sizes a circular delay line to at least 4 samples, so readAllpass can take d = 1.
 */
#include "dsp/kernels/ModDelayLine.h"

namespace vxdsp
{

void ModDelayLine::allocate (int n)
{
    length = juce::jmax (4, n);
    storage = memory.allocate (length + 1);
    writePosition = 0;
    state = 0.0f;
}

void ModDelayLine::clear() noexcept
{
    memory.clear (writePosition);
    state = 0.0f;
}
} // namespace vxdsp
