/*
 * Sets up the delay ring and the glide that process() reads; prepare() must come first, as the
 * buffer pointer starts out null.
 */
#include "engine/fx/reverb/ReverbPreDelay.h"

#include <cmath>

void ReverbPreDelay::prepare (float rate)
{
    sampleRate = rate;
    length = juce::jmax (4, (int) rate);
    buffer = storage.allocate (length);
    position = 0;
    // Differs from every non-negative time, so the next process() recomputes delay and fraction.
    lastTime = -1.0f;
    delayRamp.reset ((int) std::floor (0.07f * rate));
}

void ReverbPreDelay::clear() noexcept
{
    storage.clear (position);
}

void ReverbPreDelay::setDelayTime (float seconds) noexcept
{
    if (firstValue)
    {
        firstValue = false;
        delayRamp.setCurrentAndTargetValue (seconds);
        return;
    }

    delayRamp.setTargetValue (seconds);
}
