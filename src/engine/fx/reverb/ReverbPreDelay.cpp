#include "engine/fx/reverb/ReverbPreDelay.h"

#include <cmath>

void ReverbPreDelay::prepare (float rate)
{
    sampleRate = rate;
    length = juce::jmax (4, (int) rate);
    buffer.calloc ((size_t) length);
    position = 0;
    lastTime = -1.0f;
    delayRamp.reset ((int) std::floor (0.07f * rate));
}

void ReverbPreDelay::clear() noexcept
{
    if (buffer != nullptr)
        juce::FloatVectorOperations::clear (buffer.get(), length);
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
