#include "engine/fx/reverb/TankModDelayLine.h"

void TankModDelayLine::setLengths (int newLength)
{
    length = juce::jmax (1, newLength);
    span = 0.03f * (float) length;
    // A read `length` samples back interpolates with the sample before it.
    size = length + 2;
    buffer = memory.allocateFloats ((size_t) size);
    holdsSamples = false;
    position = 0;
}

void TankModDelayLine::clear() noexcept
{
    if (buffer != nullptr && holdsSamples)
        juce::FloatVectorOperations::clear (buffer, size);
    holdsSamples = false;
}
