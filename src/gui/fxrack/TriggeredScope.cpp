/*
 * Draws a scope trace on one thread and shows it on another. The scope thread calls
 * useTimeSlice(), whose renderPending() drains new samples and, if the picture differs, has
 * renderImage() draw grid and trace into an image; the message thread's timer sees needsRepaint
 * and paint() puts that image on screen. The images, palette and sizes are guarded by lock, the
 * pixel buffers by the data's own lock, which is taken second. The atomic sleep state joins both
 * sides: a quiet display goes from awake through dozing to asleep, and wakeUp() brings thread and
 * timer back.
 */
#include "gui/fxrack/TriggeredScope.h"
#include "gui/toolkit/ShowingWatch.h"

#include <cmath>

namespace
{
const juce::Colour fallbackTrace (0xff5fd0ff);
const juce::Colour fallbackGrid (0xff202428);

juce::Image makeImage (int width, int height)
{
    // Software images can be drawn into from the scope thread.
    return juce::Image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true, juce::SoftwareImageType());
}
} // namespace

// The thread may already be running and can call useTimeSlice() as soon as the client is added, so
// that comes last, once image, listener and sleeper are in place.
TriggeredScope::TriggeredScope (ScopeData& scopeData, juce::TimeSliceThread& scopeThread)
    : data (scopeData), thread (scopeThread)
{
    {
        const juce::ScopedLock sl (lock);
        image = makeImage (1, 1);
    }

    enableValue = 0;
    enableValue.addListener (this);
    data.addSleeper (*this);
    thread.addTimeSliceClient (this);
}

TriggeredScope::~TriggeredScope()
{
    // Leaves the thread first and without the lock: removing a client waits
    // for a running slice, and that slice may be waiting for the lock.
    thread.removeTimeSliceClient (this);
    data.removeSleeper (*this);
    enableValue.removeListener (this);

    {
        const juce::ScopedLock sl (lock);
        stopTimer (repaintTimerId);
    }

    if (countedActive && --data.activeViews == 0 && thread.isThreadRunning())
        thread.stopThread (500);
}

juce::Image TriggeredScope::getImageCopy() const
{
    const juce::ScopedLock sl (lock);
    // juce::Image shares its pixels between copies, so returning the member itself would hand out
    // a picture that the next render changes.
    return image.isValid() ? image.createCopy() : juce::Image();
}

juce::Image TriggeredScope::getBackgroundCopy() const
{
    const juce::ScopedLock sl (lock);
    return background.isValid() ? background.createCopy() : juce::Image();
}

int TriggeredScope::useTimeSlice()
{
    if (sleepingSlices)
    {
        if (sleep.load() == asleep)
            return sleepingIntervalMs;
        sleepingSlices = false;
        quietSlices = 0;
    }

    if (renderPending())
    {
        quietSlices = 0;
        return busyIntervalMs;
    }

    // At 10 ms between looks, the tenth quiet one comes after about 100 ms. Data that cannot wake
    // its sleepers keeps the display polling, as nothing would end the sleep.
    if (++quietSlices < quietAfterLooks || ! data.canWakeSleepers())
        return busyIntervalMs;
    quietSlices = quietAfterLooks;

    // Asks for the wake before the last look: samples arriving in between
    // either show here or wake the display.
    int state = awake;
    if (! sleep.compare_exchange_strong (state, dozing))
        return busyIntervalMs;
    data.requestWake();
    // The successful exchange left state at awake, so the expected value has to be set for the
    // exchanges below.
    state = dozing;
    if (data.hasArrival() || dirty.load())
    {
        sleep.compare_exchange_strong (state, awake);
        return busyIntervalMs;
    }
    // A wakeUp() since the dozing step has stored awake, which makes this exchange fail, so the
    // wake is not lost.
    if (! sleep.compare_exchange_strong (state, asleep))
        return busyIntervalMs; // woken meanwhile

    sleepingSlices = true;
    return sleepingIntervalMs;
}

bool TriggeredScope::renderPending()
{
    if (data.takeArrival())
        data.drainFifos();

    // Cleared before rendering, so a change made while the image is being drawn stays marked for
    // the next slice.
    const bool changed = dirty.exchange (false);
    const auto version = data.getPixelVersion();

    if (! changed)
    {
        if (version == renderedVersion)
            return false;

        // New pixels of a flat signal draw what the image already shows.
        const juce::ScopedLock dl (data.getLock());
        // The data's lock is released at the end of this block, before renderImage() takes lock
        // and then the data's lock; holding it across that call would reverse the order and risk a
        // deadlock.
        if (renderedFlat && data.isFlat() && data.getFlatPixel() == renderedFlatPixel)
        {
            // Taking over the version lets the next slice stop at the version check above.
            renderedVersion = version;
            return false;
        }
    }

    renderImage();
    return true;
}

int TriggeredScope::findTriggerPoint (int imageWidth) const
{
    const juce::ScopedLock dl (data.getLock());
    return data.findTriggerPoint (imageWidth, triggerLevel);
}

juce::Colour TriggeredScope::paletteColour (int base) const
{
    if (palette)
        return palette (base + colourScheme);
    return base == traceColourIndex ? fallbackTrace : fallbackGrid;
}

void TriggeredScope::createBackground()
{
    const juce::ScopedLock sl (lock);

    // The grid has physical pixels: an area 300 wide at a scale of 1.5 gives 450, and an empty
    // area still gives one.
    const auto width = juce::jmax (1, juce::roundToInt ((float) areaWidth * displayScale));
    const auto height = juce::jmax (1, juce::roundToInt ((float) areaHeight * displayScale));
    auto grid = makeImage (width, height);
    const auto bounds = grid.getBounds().toFloat();

    {
        juce::Graphics g (grid);
        g.fillAll (paletteColour (gridColourIndex));
        g.setColour (juce::Colour (0xff161616));
        g.fillRoundedRectangle (bounds, 4.0f);

        g.setColour (juce::Colour (0xff3f3f3f));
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
    invalidate();
}

void TriggeredScope::renderImage()
{
    const juce::ScopedLock sl (lock);
    const juce::ScopedLock dl (data.getLock());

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

        for (int c = 0; c < data.getNumChannels(); ++c)
        {
            const auto* channel = data.getChannel (c);
            const int size = channel->bufferSize;
            // The buffers are rings, and the trigger should land at triggerPosition across the
            // image. With the trigger at 100, a width of 400, position 0.5 and a size of 1024,
            // this gives 100 - 200 = -100. C++ keeps the sign in %, so one added size brings it to
            // 924, and the first column reads 925.
            int index = (data.findTriggerPoint (width, triggerLevel) - juce::roundToInt ((float) width * triggerPosition)) % size;
            if (index < 0)
                index += size;

            float previousTop = 0.0f, previousLower = 0.0f;

            for (int j = 0; j < width; ++j)
            {
                index = (index + 1) % size;
                // Turns a value into a y that grows downwards: at zoom 1, +1 lands at 0 and -1 at
                // the full height. A maximum of 0.5 in an image 200 high gives (1 - 0.75) * 200 =
                // 50.
                const float top = (1.0f - (channel->maxBuffer[index] * zoom * 0.5f + 0.5f)) * height;
                const float bottom = (1.0f - (channel->minBuffer[index] * zoom * 0.5f + 0.5f)) * height;
                const float lower = juce::jmax (top, bottom);
                const auto x = (float) j;

                // A column that overlaps the one before it is a plain vertical bar. Without
                // overlap there would be a gap in the trace, so the branches below draw a line
                // from the nearer edge of the previous column.
                if (j == 0 || (lower > previousTop && previousLower > top))
                {
                    if (bottom > top)
                        g.fillRect (x, top, 1.0f, bottom - top);
                }
                else if (top > previousLower)
                {
                    g.drawLine (x - t, previousLower, x, lower, t);
                }
                else if (previousTop > lower)
                {
                    g.drawLine (x - t, previousTop, x, top, t);
                }
                else
                {
                    // Reached when the columns just touch, as with a constant signal, where top,
                    // lower and both previous values are equal; the line then runs level from one
                    // column to the next.
                    g.drawLine (x - t, top, x, bottom, t);
                }

                previousTop = top;
                previousLower = lower;
            }
        }
    }

    // Read under the data's lock still held from the drawing, so version and flat state belong to
    // the pixels just drawn.
    renderedVersion = data.getPixelVersion();
    renderedFlat = data.isFlat();
    renderedFlatPixel = data.getFlatPixel();
    ++numRenders;
    needsRepaint.store (true);
}

void TriggeredScope::setVerticalZoom (float factor) noexcept
{
    if (verticalZoom.exchange (factor, std::memory_order_relaxed) != factor)
    {
        invalidate();
        // The new factor may come from another thread, but wakeUp() starts a timer and belongs to
        // the message thread.
        if (juce::MessageManager::existsAndIsCurrentThread())
            wakeUp();
    }
}

void TriggeredScope::setColourScheme (int index)
{
    {
        const juce::ScopedLock sl (lock);
        colourScheme = index;
        createBackground();
    }
    // Comes after createBackground() has set dirty, so the slice this brings forward finds a
    // reason to render.
    wakeUp();
    repaint();
}

void TriggeredScope::setPaletteLookup (PaletteLookup lookup)
{
    {
        const juce::ScopedLock sl (lock);
        palette = std::move (lookup);
        createBackground();
    }
    wakeUp();
    repaint();
}

void TriggeredScope::updateActiveState()
{
    const bool pictureChanged = drawTrace.exchange (isEnabled(), std::memory_order_relaxed) != isEnabled();
    if (pictureChanged)
        invalidate();

    const bool wasActive = active;
    active = ShowingWatch::isShowing (*this) && isEnabled() && (int) enableValue.getValue() == 0;

    if (active)
    {
        // Shown again or drawn differently, it looks at once.
        if ((! wasActive || pictureChanged) && sleep.exchange (awake) != awake)
            thread.moveToFrontOfQueue (this);

        // A display that is still asleep has nothing new to show, so the timer stays off until
        // wakeUp() starts it.
        if (! isTimerRunning (repaintTimerId) && sleep.load() != asleep)
        {
            quietTicks = 0;
            startTimer (repaintTimerId, repaintIntervalMs);
        }
    }
    else if (isTimerRunning (repaintTimerId))
    {
        stopTimer (repaintTimerId);
    }

    setUsingThread (active && sleep.load() != asleep);

    if (active != wasActive)
        repaint();
}

void TriggeredScope::setUsingThread (bool shouldUse)
{
    // countedActive remembers whether this display is in activeViews, so repeated calls with the
    // same answer count it once.
    if (shouldUse != countedActive)
    {
        countedActive = shouldUse;
        data.activeViews += shouldUse ? 1 : -1;
    }

    if (shouldUse)
    {
        if (! thread.isThreadRunning())
            thread.startThread (juce::Thread::Priority::background);
    }
    else if (data.activeViews.load() <= 0 && thread.isThreadRunning())
    {
        thread.stopThread (500);
    }
}

void TriggeredScope::wakeUp()
{
    // The state becomes awake even while the display is inactive; updateActiveState() then starts
    // the timer when it is shown again.
    if (sleep.exchange (awake) == awake || ! active)
        return;

    // Without this the thread could sit out the rest of a 500 ms sleeping interval first.
    thread.moveToFrontOfQueue (this);
    setUsingThread (true);
    if (! isTimerRunning (repaintTimerId))
    {
        quietTicks = 0;
        startTimer (repaintTimerId, repaintIntervalMs);
    }
}

void TriggeredScope::timerCallback (int timerID)
{
    if (timerID != repaintTimerId)
        return;

    // Asleep means every render so far has set needsRepaint.
    const bool threadAsleep = sleep.load() == asleep;

    if (needsRepaint.load())
    {
        // The flag is cleared by paint(), not here, so the request is repeated each tick until
        // painting has happened.
        repaint();
        quietTicks = 0;
        return;
    }

    quietTicks = juce::jmin (quietTicks + 1, quietAfterLooks);
    // Both sides must be quiet: ten ticks of 20 ms without a new image, and the scope thread
    // already asleep.
    if (quietTicks == quietAfterLooks && threadAsleep)
    {
        stopTimer (repaintTimerId);
        setUsingThread (false);
    }
}

void TriggeredScope::valueChanged (juce::Value&)
{
    updateActiveState();
}

void TriggeredScope::paint (juce::Graphics& g)
{
    const juce::ScopedLock sl (lock);

    g.fillAll (juce::Colours::black);
    if (active && image.isValid())
        g.drawImage (image, getLocalBounds().toFloat());

    // Cleared under the lock that renderImage() holds while setting it, so a render finished after
    // this paint raises it again.
    needsRepaint.store (false);
}

void TriggeredScope::resized()
{
    {
        const juce::ScopedLock sl (lock);

        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        displayScale = display != nullptr && display->scale > 0.0 ? (float) display->scale : 1.0f;
        areaWidth = getWidth();
        areaHeight = getHeight();

        // A black placeholder until the next render. At a scale other than 1 its size differs from
        // the background's, and renderImage() then replaces it with a copy.
        image = makeImage (areaWidth, areaHeight);
        image.clear (image.getBounds(), juce::Colours::black);
        createBackground();
        needsRepaint.store (true);
    }
    wakeUp();
}
