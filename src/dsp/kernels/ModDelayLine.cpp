#include "dsp/kernels/ModDelayLine.h"

namespace vxdsp
{

void ModDelayLine::allocate (int n)
{
    length = juce::jmax (4, n);
    storage.calloc ((size_t) length + 1);
    writePosition = 0;
    state = 0.0f;
}

void ModDelayLine::clear() noexcept
{
    if (storage != nullptr)
        juce::FloatVectorOperations::clear (storage.get(), length + 1);
    state = 0.0f;
}
} // namespace vxdsp
