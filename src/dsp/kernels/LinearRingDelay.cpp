#include "dsp/kernels/LinearRingDelay.h"

#include <algorithm>

namespace vxdsp
{

LinearRingDelay::LinearRingDelay()
{
    buffer.allocate ((size_t) totalSize * sizeof (float));
}

void LinearRingDelay::setMaximumDelay (int maxDelayInSamples, int longestRun)
{
    totalSize = juce::jmax (4, maxDelayInSamples + 1);
    buffer.allocate ((size_t) totalSize * sizeof (float));
    countsWrites = longestRun < totalSize;
    written = 0;
    position = 0;
}

void LinearRingDelay::reset() noexcept
{
    // Since the last clear the writes went from index 0 down through the end.
    auto* data = reinterpret_cast<float*> (buffer.get());
    if (written >= totalSize)
    {
        std::fill_n (data, totalSize, 0.0f);
    }
    else if (written > 0)
    {
        data[0] = 0.0f;
        std::fill_n (data + totalSize - written + 1, written - 1, 0.0f);
    }
    written = 0;
    position = 0;
}
} // namespace vxdsp
