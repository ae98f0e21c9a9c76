/*
 * Sizes and zeroes the ring behind the inline process(); setup() has to run first, because until
 * then there is no buffer.
 */
#include "engine/fx/reverb/ReverbAllpass.h"

void ReverbAllpass::setup (float rate, float seconds, float g)
{
    sampleRate = rate;
    time = seconds;
    coefficient = g;
    length = juce::jmax (1, (int) (time * sampleRate));
    buffer.calloc ((size_t) length + 1);
    position = 0;
}

void ReverbAllpass::clear() noexcept
{
    if (buffer != nullptr)
        juce::FloatVectorOperations::clear (buffer.get(), length + 1);
    position = 0;
}
