/*
 * Sizes the ring and fixes its read points.
 */
#include "engine/fx/reverb/TankDelayLine.h"

void TankDelayLine::setLengths (int newLength, int tap1, int tap2, int tap3)
{
    length = juce::jmax (1, newLength);
    size = length + 1;
    // A tap of 0 would read the slot about to be overwritten, hence the minimum of 1.
    taps[0] = juce::jlimit (1, length, tap1);
    taps[1] = juce::jlimit (1, length, tap2);
    taps[2] = juce::jlimit (1, length, tap3);
    buffer = memory.allocate (size);
    position = 0;
}

void TankDelayLine::clear() noexcept
{
    memory.clear (position);
}
