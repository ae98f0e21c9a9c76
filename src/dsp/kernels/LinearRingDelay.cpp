#include "dsp/kernels/LinearRingDelay.h"

#include <algorithm>

namespace vxdsp
{

LinearRingDelay::LinearRingDelay()
{
    buffer.allocate ((size_t) totalSize * sizeof (float));
}

void LinearRingDelay::setMaximumDelay (int maxDelayInSamples)
{
    totalSize = juce::jmax (4, maxDelayInSamples + 1);
    buffer.allocate ((size_t) totalSize * sizeof (float));
    written = false;
    position = 0;
}

void LinearRingDelay::reset() noexcept
{
    if (written)
        std::fill_n (reinterpret_cast<float*> (buffer.get()), totalSize, 0.0f);
    written = false;
    position = 0;
}
} // namespace vxdsp
