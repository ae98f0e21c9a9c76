/*
 * Samples arrive through pushSamples, which fills each channel's FIFO and raises needsProcessing
 * without taking the lock. On the scope thread useTimeSlice sees the flag and calls drainFifos,
 * which folds samples into pixels, then renderImage, which draws grid and trace and raises
 * needsRepaint for the timer and paint. The lock guards the pixel rings, both images and the
 * palette; it is re-entrant, so renderImage may call createBackground while holding it.
 * updateActiveState decides whether timer and thread run at all.
 */
#include "engine/fx/scope/TriggeredScope.h"

#include <cmath>

namespace
{
const juce::Colour fallbackTrace (0xff5fd0ff);
const juce::Colour fallbackGrid (0xff202428);

// Sizes are raised to at least 1 x 1, because a component that has no layout yet is 0 x 0.
juce::Image makeImage (int width, int height)
{
    // Software images can be drawn into from the scope thread.
    return juce::Image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true, juce::SoftwareImageType());
}
} // namespace

TriggeredScope::TriggeredScope (juce::TimeSliceThread& scopeThread)
    : thread (scopeThread)
{
    resetChannelBuffers();

    {
        const juce::ScopedLock sl (lock);
        image = makeImage (1, 1);
    }

    // Zero counts as not minimised in updateActiveState.
    enableValue = 0;
    enableValue.addListener (this);
    // Registered last: from here on a slice may run, and it needs the channel and the image.
    thread.addTimeSliceClient (this);
}

TriggeredScope::~TriggeredScope()
{
    // Leaves the thread first and without the lock: removing a client waits
    // for a running slice, and that slice may be waiting for the lock.
    thread.removeTimeSliceClient (this);
    enableValue.removeListener (this);

    const juce::ScopedLock sl (lock);
    stopTimer (0);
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
        // The count starts afresh, so the first new pixel covers a full set of samples.
        channel->samplesLeft = samplesPerPixel;
    }
}

void TriggeredScope::pushSamples (const juce::dsp::AudioBlock<const float>& block) noexcept
{
    // The smaller count wins: a stereo block meeting a single display channel hands over its first
    // channel only.
    const auto numChannels = juce::jmin ((int) block.getNumChannels(), channels.size());
    const auto numSamples = (int) block.getNumSamples();

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* channel = channels.getUnchecked (ch);
        // With 512 samples and room for 300, the first 300 are stored and the last 212 are
        // dropped.
        const auto toWrite = juce::jmin (numSamples, channel->fifo.getFreeSpace());

        if (toWrite <= 0)
            continue;

        const auto* source = block.getChannelPointer ((size_t) ch);
        // The free region may wrap round the end of the ring, so it comes in two pieces; the
        // second continues the source at size1.
        int start1, size1, start2, size2;
        channel->fifo.prepareToWrite (toWrite, start1, size1, start2, size2);

        if (size1 > 0)
            juce::FloatVectorOperations::copy (channel->fifoStorage + start1, source, size1);
        if (size2 > 0)
            juce::FloatVectorOperations::copy (channel->fifoStorage + start2, source + size1, size2);

        channel->fifo.finishedWrite (size1 + size2);
    }

    // Raised even when a FIFO was full, so that the scope thread comes to empty it. The release
    // pairs with the acquire in useTimeSlice.
    needsProcessing.store (true, std::memory_order_release);
}

int TriggeredScope::getNumWaitingSamples (int channel) const noexcept
{
    // OwnedArray returns nullptr for an index out of range, so an unknown channel reports 0.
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

juce::Image TriggeredScope::getImageCopy() const
{
    const juce::ScopedLock sl (lock);
    // JUCE images share their pixels when assigned; a real copy stays unchanged while the next
    // render draws.
    return image.isValid() ? image.createCopy() : juce::Image();
}

juce::Image TriggeredScope::getBackgroundCopy() const
{
    const juce::ScopedLock sl (lock);
    return background.isValid() ? background.createCopy() : juce::Image();
}

int TriggeredScope::useTimeSlice()
{
    // The flag is cleared before draining: a block that arrives during the work raises it again
    // and is handled in the next slice.
    if (needsProcessing.exchange (false, std::memory_order_acq_rel))
    {
        drainFifos();
        renderImage();
    }

    // Milliseconds until the thread should call again.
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

        // The samples are in readBuffer by now, so the space goes back to the audio thread before
        // the slower folding starts.
        channel->fifo.finishedRead (size1 + size2);

        // A pixel may span two drains: with 4 samples per pixel, 10 samples give two pixels, and
        // the remaining two stay in currentMin, currentMax and samplesLeft for the next call.
        // Samples 0.1, -0.2, 0.3, 0.0 are stored as minimum -0.2 and maximum 0.3.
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
                // The limits start crossed over, so the first sample within -1..1 replaces both.
                channel->currentMax = -1.0f;
                channel->currentMin = 1.0f;
                channel->samplesLeft = samplesPerPixel;
            }
        }
    }
}

// Walks back through the ring from one image width behind the write position and returns the first
// pixel that rises above the level while its predecessor reached down to it. Takes no lock itself;
// renderImage holds it during the call.
int TriggeredScope::findTriggerPoint (int imageWidth) const noexcept
{
    auto* channel = channels[0];
    if (channel == nullptr)
        return 0;

    const int size = channel->bufferSize;
    // The remainder keeps its sign in C++, hence the correction below: write position 100, width
    // 300 and size 1000 give -200, which becomes 800.
    int start = (channel->writePos - juce::jlimit (0, size, imageWidth)) % size;
    if (start < 0)
        start += size;

    int r = start;
    for (int n = 0; n < size; ++n)
    {
        const int p = r > 0 ? r - 1 : size - 1;
        if (channel->minBuffer[p] <= triggerLevel && channel->maxBuffer[r] > triggerLevel)
            return r;
        r = p;
    }

    // No crossing in the whole ring, as with silence: the trace then simply follows the newest
    // samples.
    return start;
}

// Called with the lock held, since setPaletteLookup may exchange the lookup on another thread.
juce::Colour TriggeredScope::paletteColour (int base) const
{
    if (palette)
        return palette (base + colourScheme);
    return base == traceColourIndex ? fallbackTrace : fallbackGrid;
}

void TriggeredScope::createBackground()
{
    const juce::ScopedLock sl (lock);

    // The grid is built in physical pixels: a width of 200 at a scale of 1.5 gives 300.
    const auto width = juce::jmax (1, juce::roundToInt ((float) getWidth() * displayScale));
    const auto height = juce::jmax (1, juce::roundToInt ((float) getHeight() * displayScale));
    auto grid = makeImage (width, height);
    const auto bounds = grid.getBounds().toFloat();

    {
        juce::Graphics g (grid);
        // The rounded rectangle drawn next covers all but the corners, so this colour remains
        // visible only there.
        g.fillAll (paletteColour (gridColourIndex));
        g.setColour (juce::Colour (0xff161616));
        g.fillRoundedRectangle (bounds, 4.0f);

        g.setColour (juce::Colour (0xff3f3f3f));
        // Nine lines each way divide the area into ten by ten cells.
        for (int k = 1; k <= 9; ++k)
        {
            const float y = bounds.getHeight() * (float) k / 10.0f;
            const float x = bounds.getWidth() * (float) k / 10.0f;
            g.drawLine (0.0f, y, bounds.getWidth(), y, 0.5f * displayScale);
            g.drawLine (x, 0.0f, x, bounds.getHeight(), 0.5f * displayScale);
        }

        g.setColour (juce::Colours::black);
        g.drawRoundedRectangle (bounds, 3.0f, displayScale);
    }

    background = grid;
}

void TriggeredScope::renderImage()
{
    const juce::ScopedLock sl (lock);

    if (! background.isValid())
        createBackground();

    // The image keeps its size between renders, so it is reused.
    if (image.isValid() && image.getBounds() == background.getBounds())
    {
        juce::Graphics g (image);
        g.drawImageAt (background, 0, 0);
    }
    else
    {
        // Needs its own pixels, otherwise the trace would be drawn into the stored grid as well.
        image = background.createCopy();
    }

    if (drawTrace.load (std::memory_order_relaxed))
    {
        const int width = image.getWidth();
        const auto height = (float) image.getHeight();
        const float zoom = verticalZoom.load (std::memory_order_relaxed);
        const float t = displayScale;

        juce::Graphics g (image);
        g.setColour (paletteColour (traceColourIndex));

        for (auto* channel : channels)
        {
            const int size = channel->bufferSize;
            // Places the crossing in the middle of the image. With width 300, trigger 800 and size
            // 1000 the index starts at 650; it is advanced before use, so pixel 800 lands in
            // column 149.
            int index = (findTriggerPoint (width) - juce::roundToInt ((float) width * triggerPosition)) % size;
            if (index < 0)
                index += size;

            float previousTop = 0.0f, previousLower = 0.0f;

            for (int j = 0; j < width; ++j)
            {
                index = (index + 1) % size;
                // Maps 1 to the top edge, 0 to the middle and -1 to the bottom at zoom 1; for a
                // height of 200, a value of 0.5 gives y = 50.
                const float top = (1.0f - (channel->maxBuffer[index] * zoom * 0.5f + 0.5f)) * height;
                const float bottom = (1.0f - (channel->minBuffer[index] * zoom * 0.5f + 0.5f)) * height;
                const float lower = juce::jmax (top, bottom);
                const auto x = (float) j;

                // Columns whose spans overlap form a connected shape as plain bars. The others
                // need a line to the previous column, or the trace would show gaps. The first
                // column has no predecessor.
                if (j == 0 || (lower > previousTop && previousLower > top))
                {
                    if (bottom > top)
                        g.fillRect (x, top, 1.0f, bottom - top);
                }
                else if (top > previousLower)
                {
                    // This column lies wholly below the previous one (y grows downwards), so the
                    // line starts at that one's lower end.
                    g.drawLine (x - t, previousLower, x, lower, t);
                }
                else if (previousTop > lower)
                {
                    // Wholly above: the line starts at the previous upper end.
                    g.drawLine (x - t, previousTop, x, top, t);
                }
                else
                {
                    // The spans only touch, as with a constant signal, where a bar would have no
                    // height; a short line keeps it visible.
                    g.drawLine (x - t, top, x, bottom, t);
                }

                previousTop = top;
                previousLower = lower;
            }
        }
    }

    needsRepaint.store (true);
}

void TriggeredScope::setColourScheme (int index)
{
    {
        // The scope thread reads scheme and palette while rendering, so they change under the
        // lock.
        const juce::ScopedLock sl (lock);
        colourScheme = index;
        createBackground();
    }
    repaint();
}

void TriggeredScope::setPaletteLookup (PaletteLookup lookup)
{
    {
        const juce::ScopedLock sl (lock);
        palette = std::move (lookup);
        createBackground();
    }
    repaint();
}

// Runs whenever visibility, parents, enablement or the minimise value change, so it must cope with
// repeated calls in the same state. While the thread stands still nothing empties the FIFOs: they
// fill up and pushSamples drops the rest.
void TriggeredScope::updateActiveState()
{
    drawTrace.store (isEnabled(), std::memory_order_relaxed);
    active = isShowing() && isEnabled() && (int) enableValue.getValue() == 0;

    if (active)
    {
        // Starting a running timer again would restart its interval and delay the next repaint.
        if (! isTimerRunning (0))
            startTimer (0, 20);
        if (! thread.isThreadRunning())
            thread.startThread (juce::Thread::Priority::background);
    }
    else
    {
        if (isTimerRunning (0))
            stopTimer (0);
        // Waits up to 500 ms for a running slice. The lock must not be held here, because that
        // slice may need it to finish.
        if (thread.isThreadRunning())
            thread.stopThread (500);
    }

    repaint();
}

void TriggeredScope::timerCallback (int timerID)
{
    // paint clears the flag, so without a new render no further repaint is requested.
    if (timerID == 0 && needsRepaint.load())
        repaint();
}

void TriggeredScope::valueChanged (juce::Value&)
{
    updateActiveState();
}

void TriggeredScope::paint (juce::Graphics& g)
{
    const juce::ScopedLock sl (lock);

    g.fillAll (juce::Colours::black);
    // The image may be in physical pixels, so it is scaled to the component's bounds.
    if (active && image.isValid())
        g.drawImage (image, getLocalBounds().toFloat());

    // renderImage raises the flag under the same lock, so a newer image cannot slip in between
    // drawing and clearing.
    needsRepaint.store (false);
}

void TriggeredScope::resized()
{
    const juce::ScopedLock sl (lock);

    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    // Must be set before createBackground, which sizes the grid with it; without a display the
    // scale is 1.
    displayScale = display != nullptr && display->scale > 0.0 ? (float) display->scale : 1.0f;

    // A black placeholder until the next render. If its size differs from the grid's, renderImage
    // replaces it with a copy of the grid.
    image = makeImage (getWidth(), getHeight());
    image.clear (image.getBounds(), juce::Colours::black);
    createBackground();
    needsRepaint.store (true);
}
