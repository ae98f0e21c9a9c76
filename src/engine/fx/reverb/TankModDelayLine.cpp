#include "engine/fx/reverb/TankModDelayLine.h"

void TankModDelayLine::setLengths (int newLength)
{
    length = juce::jmax (1, newLength);
    span = 0.03f * (float) length;
    // A read `length` samples back interpolates with the sample before it.
    size = length + 2;
    buffer = memory.allocate (size);
    position = 0;
}

void TankModDelayLine::clear() noexcept
{
    memory.clear (position);
}
