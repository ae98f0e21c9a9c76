#include "engine/fx/scope/ScopeChannel.h"

ScopeChannel::ScopeChannel()
    : minBuffer ((size_t) ringSize, true),
      maxBuffer ((size_t) ringSize, true),
      fifoStorage ((size_t) fifoCapacity, true),
      readBuffer ((size_t) fifoCapacity, true)
{
}

void ScopeChannel::clearDisplay() noexcept
{
    juce::FloatVectorOperations::clear (minBuffer.get(), bufferSize);
    juce::FloatVectorOperations::clear (maxBuffer.get(), bufferSize);
    writePos = 0;
    currentMax = -1.0f;
    currentMin = 1.0f;
}
