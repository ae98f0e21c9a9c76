/*
 * Builds the ring of minimum and maximum pixels and tracks how many of the newest ones are alike.
 * The caller folds samples into currentMin and currentMax and calls storePixel() when a pixel is
 * full.
 */
#include "engine/fx/scope/ScopeChannel.h"

#include <cmath>

ScopeChannel::ScopeChannel()
    : minBuffer ((size_t) ringSize, true),
      maxBuffer ((size_t) ringSize, true)
{
    flatRun = bufferSize;
}

void ScopeChannel::clearDisplay() noexcept
{
    juce::FloatVectorOperations::clear (minBuffer.get(), bufferSize);
    juce::FloatVectorOperations::clear (maxBuffer.get(), bufferSize);
    writePos = 0;
    currentMax = -1.0f;
    currentMin = 1.0f;
    flatPixel = {};
    flatRun = bufferSize;
}

void ScopeChannel::storePixel (float tolerance) noexcept
{
    minBuffer[writePos] = currentMin;
    maxBuffer[writePos] = currentMax;
    writePos = (writePos + 1) % bufferSize;

    // NaN never counts as flat.
    if (std::abs (currentMin - flatPixel.getStart()) <= tolerance && std::abs (currentMax - flatPixel.getEnd()) <= tolerance)
    {
        flatRun = juce::jmin (flatRun + 1, bufferSize);
    }
    else
    {
        // The run's first pixel stays the reference, so slow drift ends a run too: with tolerance
        // 0.01, maxima of 0, 0.006 and 0.012 break at the third.
        flatPixel = { currentMin, currentMax };
        flatRun = std::isfinite (currentMin) && std::isfinite (currentMax) ? 1 : 0;
    }

    currentMax = -1.0f;
    currentMin = 1.0f;
}
