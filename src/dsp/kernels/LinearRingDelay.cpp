#include "dsp/kernels/LinearRingDelay.h"

#include <algorithm>

namespace vxdsp
{

void LinearRingDelay::setMaximumDelay (int maxDelayInSamples)
{
    totalSize = juce::jmax (4, maxDelayInSamples + 1);
    buffer.assign ((size_t) totalSize, 0.0f);
    reset();
}

void LinearRingDelay::reset() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    position = 0;
}
} // namespace vxdsp
