#include "engine/fx/scope/ScopeData.h"

ScopeData::ScopeData()
{
    resetChannelBuffers();
}

void ScopeData::resetChannelBuffers()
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

    pixelVersion.fetch_add (1, std::memory_order_acq_rel);
}

void ScopeData::pushSamples (const juce::dsp::AudioBlock<const float>& block) noexcept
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

    needsProcessing.store (true, std::memory_order_release);
}

int ScopeData::getNumWaitingSamples (int channel) const noexcept
{
    if (auto* c = channels[channel])
        return c->fifo.getNumReady();

    return 0;
}

int ScopeData::getWritePosition (int channel) const
{
    const juce::ScopedLock sl (lock);

    if (auto* c = channels[channel])
        return c->writePos;

    return 0;
}

juce::Range<float> ScopeData::getPixel (int channel, int index) const
{
    const juce::ScopedLock sl (lock);

    if (auto* c = channels[channel])
        if (juce::isPositiveAndBelow (index, c->bufferSize))
            return { c->minBuffer[index], c->maxBuffer[index] };

    return {};
}

void ScopeData::drainFifos()
{
    const juce::ScopedLock sl (lock);
    bool stored = false;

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
                channel->storePixel (flatTolerance);
                channel->samplesLeft = samplesPerPixel;
                stored = true;
            }
        }
    }

    if (stored)
        pixelVersion.fetch_add (1, std::memory_order_acq_rel);
}

int ScopeData::findTriggerPoint (int imageWidth, float level) const noexcept
{
    auto* channel = channels[0];
    if (channel == nullptr)
        return 0;

    const int size = channel->bufferSize;
    int start = (channel->writePos - juce::jlimit (0, size, imageWidth)) % size;
    if (start < 0)
        start += size;

    int r = start;
    for (int n = 0; n < size; ++n)
    {
        const int p = r > 0 ? r - 1 : size - 1;
        if (channel->minBuffer[p] <= level && channel->maxBuffer[r] > level)
            return r;
        r = p;
    }

    return start;
}

bool ScopeData::isFlat() const noexcept
{
    for (auto* channel : channels)
        if (channel->flatRun < channel->bufferSize)
            return false;

    return true;
}

juce::Range<float> ScopeData::getFlatPixel() const noexcept
{
    auto* channel = channels[0];
    return channel != nullptr ? channel->flatPixel : juce::Range<float>();
}
