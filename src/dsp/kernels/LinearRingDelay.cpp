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
    cleanTop = 0;
    staleFrom = totalSize;
    position = 0;
}

void LinearRingDelay::reset() noexcept
{
    if (countsWrites)
    {
        // The pushes since the last reset went to index 0, then from the end
        // down; a cursor clears what its reads reach of them (index 0 is
        // always pushed before it is read).
        if (written >= totalSize)
            staleFrom = 1;
        else if (written > 1)
            staleFrom = juce::jmin (staleFrom, totalSize - written + 1);
        cleanTop = 0;
    }
    else if (written > 0)
    {
        std::fill_n (reinterpret_cast<float*> (buffer.get()), totalSize, 0.0f);
    }
    written = 0;
    position = 0;
}

void LinearRingDelay::clearAhead() noexcept
{
    // Reads past the pushes since the last reset wrap to the indices from 1
    // up to delayInt + 1 - written at most (fewer as the pushes go on); the
    // pushes since lie above them. Clear there what an earlier note wrote.
    const int top = juce::jmin (delayInt + 1 - written, totalSize - 1);
    const int from = juce::jmax (cleanTop + 1, staleFrom);
    if (top >= from)
        std::fill (reinterpret_cast<float*> (buffer.get()) + from, reinterpret_cast<float*> (buffer.get()) + top + 1, 0.0f);
    cleanTop = juce::jmax (cleanTop, top);
}
} // namespace vxdsp
