#include "engine/fx/scope/TriggeredScope.h"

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

TriggeredScope::TriggeredScope (juce::TimeSliceThread& scopeThread)
    : thread (scopeThread)
{
    resetChannelBuffers();
    thread.addTimeSliceClient (this);
}

TriggeredScope::~TriggeredScope()
{
    // Waits for a running slice to end, so the thread never calls a dead scope.
    thread.removeTimeSliceClient (this);
}

void TriggeredScope::resetChannelBuffers()
{
    const juce::ScopedLock sl (lock);

    // The channel is created once and then only cleared: the audio thread may
    // already be pushing into its FIFO.
    if (channels.isEmpty())
        channels.add (new ScopeChannel());

    for (auto* channel : channels)
    {
        channel->clearDisplay();
        channel->samplesLeft = samplesPerPixel;
    }
}

void TriggeredScope::pushSamples (const juce::dsp::AudioBlock<const float>& block) noexcept
{
    const auto numChannels = juce::jmin ((int) block.getNumChannels(), channels.size());
    const auto numSamples = (int) block.getNumSamples();

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* channel = channels.getUnchecked (ch);
        const auto toWrite = juce::jmin (numSamples, channel->fifo.getFreeSpace());

        if (toWrite <= 0)
            continue;

        const auto* source = block.getChannelPointer ((size_t) ch);
        int start1, size1, start2, size2;
        channel->fifo.prepareToWrite (toWrite, start1, size1, start2, size2);

        if (size1 > 0)
            juce::FloatVectorOperations::copy (channel->fifoStorage + start1, source, size1);
        if (size2 > 0)
            juce::FloatVectorOperations::copy (channel->fifoStorage + start2, source + size1, size2);

        channel->fifo.finishedWrite (size1 + size2);
    }

    needsProcessing = true;
}

int TriggeredScope::getNumWaitingSamples (int channel) const noexcept
{
    if (auto* c = channels[channel])
        return c->fifo.getNumReady();

    return 0;
}

int TriggeredScope::getWritePosition (int channel) const
{
    const juce::ScopedLock sl (lock);

    if (auto* c = channels[channel])
        return c->writePos;

    return 0;
}

juce::Range<float> TriggeredScope::getPixel (int channel, int index) const
{
    const juce::ScopedLock sl (lock);

    if (auto* c = channels[channel])
        if (juce::isPositiveAndBelow (index, c->bufferSize))
            return { c->minBuffer[index], c->maxBuffer[index] };

    return {};
}

int TriggeredScope::useTimeSlice()
{
    if (needsProcessing.exchange (false))
        drainFifos();

    return 10;
}

void TriggeredScope::drainFifos()
{
    const juce::ScopedLock sl (lock);

    for (auto* channel : channels)
    {
        const auto numReady = channel->fifo.getNumReady();

        if (numReady <= 0)
            continue;

        int start1, size1, start2, size2;
        channel->fifo.prepareToRead (numReady, start1, size1, start2, size2);

        if (size1 > 0)
            juce::FloatVectorOperations::copy (channel->readBuffer.get(), channel->fifoStorage + start1, size1);
        if (size2 > 0)
            juce::FloatVectorOperations::copy (channel->readBuffer + size1, channel->fifoStorage + start2, size2);

        channel->fifo.finishedRead (size1 + size2);

        for (int i = 0; i < size1 + size2; ++i)
        {
            const auto sample = channel->readBuffer[i];
            channel->currentMin = juce::jmin (channel->currentMin, sample);
            channel->currentMax = juce::jmax (channel->currentMax, sample);

            if (--channel->samplesLeft <= 0)
            {
                channel->minBuffer[channel->writePos] = channel->currentMin;
                channel->maxBuffer[channel->writePos] = channel->currentMax;
                channel->writePos = (channel->writePos + 1) % channel->bufferSize;
                channel->currentMax = -1.0f;
                channel->currentMin = 1.0f;
                channel->samplesLeft = samplesPerPixel;
            }
        }
    }
}
