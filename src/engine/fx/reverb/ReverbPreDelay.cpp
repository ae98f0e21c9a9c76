#include "engine/fx/reverb/ReverbPreDelay.h"

#include <cmath>

void ReverbPreDelay::prepare (float rate)
{
    sampleRate = rate;
    length = juce::jmax (4, (int) rate);
    buffer = storage.allocateFloats ((size_t) length);
    holdsSamples = false;
    position = 0;
    lastTime = -1.0f;
    delayRamp.reset ((int) std::floor (0.07f * rate));
}

void ReverbPreDelay::clear() noexcept
{
    if (buffer != nullptr && holdsSamples)
        juce::FloatVectorOperations::clear (buffer, length);
    holdsSamples = false;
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
