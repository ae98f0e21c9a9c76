/*
 * Provides delay memory whose clear skips the zeroing while the line has not moved.
 */
#include "dsp/kernels/DelayLineMemory.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace vxdsp
{

float* DelayLineMemory::allocate (int size)
{
    numSamples = juce::jmax (0, size);
    samples = memory.allocateFloats ((size_t) numSamples);
    clearedAt = 0;
    hasWrapped = false;
    return samples;
}

void DelayLineMemory::clear (int position) noexcept
{
    // After a full lap the position can equal clearedAt again, so hasWrapped is tested too.
    if (samples != nullptr && (hasWrapped || position != clearedAt))
        juce::FloatVectorOperations::clear (samples, numSamples);
    clearedAt = position;
    hasWrapped = false;
}
} // namespace vxdsp
