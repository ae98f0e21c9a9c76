#include "dsp/kernels/ModDelayLine.h"

namespace vxdsp
{

void ModDelayLine::allocate (int n)
{
    length = juce::jmax (4, n);
    storage = memory.allocateFloats ((size_t) length + 1);
    holdsSamples = false;
    writePosition = 0;
    state = 0.0f;
}

void ModDelayLine::clear() noexcept
{
    if (storage != nullptr && holdsSamples)
        juce::FloatVectorOperations::clear (storage, length + 1);
    holdsSamples = false;
    state = 0.0f;
}
} // namespace vxdsp
