/*
 * Carries samples from pushSamples() through a FIFO per channel into a ring of minimum and maximum
 * pixels. drainFifos() empties the FIFOs under the lock and does the folding, and pixelVersion
 * goes up when the ring has changed. pushSamples() takes no lock; it holds back long constant
 * input that would leave the ring as it is, and it wakes the registered sleepers only on request.
 * A reset sets restartRuns, so that constant input is pushed again into the cleared ring.
 */
#include "engine/fx/scope/ScopeData.h"

#include "platform/MessageThreadWaker.h"

namespace
{
// True when every sample equals the first (a NaN never does).
bool holdsOneValue (const float* samples, int numSamples) noexcept
{
    if (numSamples <= 0 || samples[0] != samples[0])
        return false;

    const auto range = juce::FloatVectorOperations::findMinAndMax (samples, numSamples);
    return range.getStart() == samples[0] && range.getEnd() == samples[0];
}

// Copies into the free part of a FIFO what fits; returns the count copied.
template <typename Copy>
int writeToFifo (ScopeChannel& channel, int numSamples, Copy&& copy) noexcept
{
    // Samples beyond the free space are dropped, so the caller has to compare the returned count
    // with what it asked for.
    const auto toWrite = juce::jmin (numSamples, channel.fifo.getFreeSpace());
    if (toWrite <= 0)
        return 0;

    int start1, size1, start2, size2;
    channel.fifo.prepareToWrite (toWrite, start1, size1, start2, size2);
    if (size1 > 0)
        copy (channel.fifoStorage + start1, 0, size1);
    // The free part may wrap round the end of the storage; the second piece then continues in the
    // source at offset size1.
    if (size2 > 0)
        copy (channel.fifoStorage + start2, size1, size2);
    channel.fifo.finishedWrite (size1 + size2);
    return size1 + size2;
}
} // namespace

ScopeData::ScopeData()
{
    resetChannelBuffers();
}

ScopeData::~ScopeData()
{
    // Hides the waker from pushSamples() before the members are destroyed.
    wakerForAudio.store (nullptr);
}

void ScopeData::addSleeper (Sleeper& sleeper)
{
    if (waker == nullptr)
    {
        waker = std::make_unique<MessageThreadWaker> ([this] { wakeSleepers(); });
        // The audio side gets the pointer only when the waker is valid; otherwise it stays null
        // and pushSamples() skips the wake.
        if (waker->isValid())
            wakerForAudio.store (waker.get());
    }

    sleepers.addIfNotAlreadyThere (&sleeper);
}

void ScopeData::removeSleeper (Sleeper& sleeper)
{
    sleepers.removeAllInstancesOf (&sleeper);
}

void ScopeData::wakeSleepers()
{
    // A sleeper may leave while being woken.
    const auto toWake = sleepers;
    for (auto* sleeper : toWake)
        if (sleepers.contains (sleeper))
            sleeper->scopeSamplesArrived();
}

void ScopeData::resetChannelBuffers()
{
    // Keeps drainFifos() and the locked getters out during the clearing. Samples still waiting in
    // a FIFO are kept and go into the cleared ring at the next drain.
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
    // The ring no longer holds the runs' values.
    restartRuns.store (true, std::memory_order_release);
}

void ScopeData::pushSamples (const juce::dsp::AudioBlock<const float>& block) noexcept
{
    const auto numChannels = juce::jmin ((int) block.getNumChannels(), channels.size());
    const auto numSamples = (int) block.getNumSamples();
    // Taken once before the loop, so that every channel sees the same request and it is then used
    // up.
    const bool restart = restartRuns.exchange (false, std::memory_order_acq_rel);
    // Samples of a run's value past this many fill the ring with it anyway.
    const int ringFull = (ScopeChannel::ringSize + 1) * samplesPerPixel;
    bool arrived = false;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& channel = *channels.getUnchecked (ch);
        const auto* source = block.getChannelPointer ((size_t) ch);
        const bool oneValue = holdsOneValue (source, numSamples);

        if (restart)
            channel.inRun = false;

        if (oneValue && channel.inRun && source[0] == channel.runValue && channel.runPushed >= ringFull)
        {
            // Only the remainder matters, since whole pixels of this value would change nothing.
            // With 4 samples to a pixel, 3 held plus a block of 512 gives 515 % 4 = 3.
            channel.runHeld = (channel.runHeld + numSamples) % samplesPerPixel;
            continue;
        }

        // What the run held back goes first, so pixels keep their boundaries.
        if (channel.inRun && channel.runHeld > 0)
        {
            const auto value = channel.runValue;
            if (writeToFifo (channel, channel.runHeld, [value] (float* dest, int, int n)
                             { juce::FloatVectorOperations::fill (dest, value, n); }) > 0)
                arrived = true;
        }
        channel.runHeld = 0;

        const auto written = writeToFifo (channel, numSamples, [source] (float* dest, int offset, int n)
                                          { juce::FloatVectorOperations::copy (dest, source + offset, n); });
        if (written > 0)
            arrived = true;

        // A run counts only what went in whole.
        if (! oneValue || written < numSamples)
        {
            // The next constant block then starts a new run and has to fill the ring from the
            // beginning.
            channel.inRun = false;
        }
        else if (channel.inRun && source[0] == channel.runValue)
        {
            channel.runPushed = juce::jmin (channel.runPushed + written, ringFull);
        }
        else
        {
            channel.inRun = true;
            channel.runValue = source[0];
            channel.runPushed = written;
        }
    }

    if (! arrived)
        return;

    // Stored before wakeWanted is read. Both are sequentially consistent, so a consumer that sets
    // wakeWanted and then checks needsProcessing either sees the new samples or gets the wake.
    needsProcessing.store (true);

    // The plain load avoids a read-modify-write on each block, and the exchange lets one request
    // cause a single wake.
    if (wakeWanted.load() && wakeWanted.exchange (false))
        if (auto* w = wakerForAudio.load())
            w->wake();
}

int ScopeData::getNumWaitingSamples (int channel) const noexcept
{
    // The array returns null for an index out of range, so an unknown channel reports 0.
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

// The index is a ring position, not an age: the oldest pixel sits at the write position. An
// unknown channel or index gives an empty range at 0.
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
            juce::FloatVectorOperations::copy (channel->readBuffer, channel->fifoStorage + start1, size1);
        if (size2 > 0)
            juce::FloatVectorOperations::copy (channel->readBuffer + size1, channel->fifoStorage + start2, size2);

        // The samples are already copied out, so the space goes back to the audio thread before
        // the slower folding starts.
        channel->fifo.finishedRead (size1 + size2);

        for (int i = 0; i < size1 + size2; ++i)
        {
            const auto sample = channel->readBuffer[i];
            channel->currentMin = juce::jmin (channel->currentMin, sample);
            channel->currentMax = juce::jmax (channel->currentMax, sample);

            // samplesLeft carries over between calls, so a pixel may span several drains. With 4
            // samples to a pixel, drains of 3 and 5 samples store two pixels, both in the second
            // call.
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

// Walks back from the pixel imageWidth before the write position to the nearest upward crossing,
// where the previous pixel reaches down to the level and this one rises above it. Starting there
// leaves a full image of newer pixels after the result. Without a crossing in the whole ring, the
// starting pixel is returned.
int ScopeData::findTriggerPoint (int imageWidth, float level) const noexcept
{
    auto* channel = channels[0];
    if (channel == nullptr)
        return 0;

    const int size = channel->bufferSize;
    int start = (channel->writePos - juce::jlimit (0, size, imageWidth)) % size;
    // The remainder keeps its sign: a write position of 100 and a width of 600 give -500, which
    // becomes 3596 in a ring of 4096.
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

// True when each channel's newest run covers its whole ring, as it also does right after clearing.
bool ScopeData::isFlat() const noexcept
{
    for (auto* channel : channels)
        if (channel->flatRun < channel->bufferSize)
            return false;

    return true;
}

// Describes the whole ring of the first channel only while that channel's run fills it; otherwise
// it is just the reference of the newest run.
juce::Range<float> ScopeData::getFlatPixel() const noexcept
{
    auto* channel = channels[0];
    return channel != nullptr ? channel->flatPixel : juce::Range<float>();
}
