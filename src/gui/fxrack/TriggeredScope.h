#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

#include "engine/fx/scope/ScopeData.h"

// Oscilloscope display of the processor's scope data. On the processor's
// scope thread it folds the waiting samples into pixels, finds a rising
// trigger crossing and renders the trace into an image every 10 ms while new
// pixels change the picture; the message thread only paints that image, at
// most every 20 ms and only when a new one exists. A flat signal (silence or
// a constant) is rendered once and then left alone: with nothing new for a
// while the display sleeps (no repaint timer, no work on the thread) until
// samples arrive or the picture itself changes.
class TriggeredScope : public juce::Component,
                       private juce::MultiTimer,
                       private juce::TimeSliceClient,
                       private juce::Value::Listener,
                       private ScopeData::Sleeper
{
public:
    // Returns the palette colour of an index (trace 590 + theme, grid 818 + theme).
    using PaletteLookup = std::function<juce::Colour (int index)>;

    static constexpr int traceColourIndex = 590;
    static constexpr int gridColourIndex = 818;
    static constexpr int repaintTimerId = 0;

    TriggeredScope (ScopeData& data, juce::TimeSliceThread& scopeThread);
    ~TriggeredScope() override;

    ScopeData& getData() noexcept { return data; }

    // Theme index of the palette entries; rebuilds the grid.
    void setColourScheme (int index);
    void setVerticalZoom (float factor) noexcept;
    // Where palette colours come from; without one the scope uses its own
    // dark grid and light trace.
    void setPaletteLookup (PaletteLookup lookup);

    // The unit panel refers this to its minimise toggle: a non-zero value
    // stops the display.
    juce::Value& getEnableValue() noexcept { return enableValue; }

    // Message thread: showing, enabled and not minimised starts the repaint
    // timer and the scope thread; anything else stops both (the thread once
    // no other display of the data is active).
    void updateActiveState();
    bool isActive() const noexcept { return active; }
    bool isRenderThreadRunning() const { return thread.isThreadRunning(); }
    bool isRepaintTimerRunning() const { return isTimerRunning (repaintTimerId); }
    // Nothing to draw until samples arrive or the picture changes.
    bool isAsleep() const noexcept { return sleep.load() == asleep; }

    float getDisplayScale() const noexcept { return displayScale; }
    bool isRepaintPending() const noexcept { return needsRepaint.load(); }
    // Renders since construction.
    int getNumRenders() const noexcept { return numRenders.load(); }
    // A copy of the last rendered image.
    juce::Image getImageCopy() const;
    juce::Image getBackgroundCopy() const;

    // One slice of the scope thread: folds waiting samples and renders when
    // the picture changed; true when it rendered. Callable directly where no
    // thread runs it.
    bool renderPending();
    // The slice and the wait until the next one, in milliseconds; after
    // quietAfterLooks slices with nothing new the display falls asleep.
    int useTimeSlice() override;
    void renderImage();
    int findTriggerPoint (int imageWidth) const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback (int timerID) override;
    void valueChanged (juce::Value&) override;
    void visibilityChanged() override { updateActiveState(); }
    void parentHierarchyChanged() override { updateActiveState(); }
    void enablementChanged() override { updateActiveState(); }
    void scopeSamplesArrived() override { wakeUp(); }

    // Message thread: back to the quick pace after sleeping.
    void wakeUp();
    // Message thread: whether this display keeps the thread running.
    void setUsingThread (bool shouldUse);

    void createBackground();
    juce::Colour paletteColour (int base) const;
    // Anything but new pixels that changes the picture.
    void invalidate() noexcept { dirty.store (true); }

    ScopeData& data;
    juce::TimeSliceThread& thread;
    PaletteLookup palette;
    std::atomic<float> verticalZoom { 1.0f };
    float triggerLevel = 0.0f;
    float triggerPosition = 0.5f;
    float displayScale = 1.0f;
    // The size the scope thread renders for: the component's bounds belong to
    // the message thread, so resized() copies them here under the lock.
    int areaWidth = 0, areaHeight = 0;
    int colourScheme = 0;
    std::atomic<bool> needsRepaint { true };
public:
    static constexpr int busyIntervalMs = 10, repaintIntervalMs = 20, quietAfterLooks = 10;
    // Asleep, the slice only waits for a wake.
    static constexpr int sleepingIntervalMs = 500;

private:
    int quietSlices = 0, quietTicks = 0;
    bool sleepingSlices = false; // the thread's view of `sleep`
    // The thread goes from awake through dozing (its last look) to asleep; a
    // wake on the message thread sets it awake from either.
    enum SleepState { awake, dozing, asleep };
    std::atomic<int> sleep { awake };
    std::atomic<bool> drawTrace { true }; // the scope and its parents are enabled
    bool active = false;
    bool countedActive = false;
    std::atomic<bool> dirty { true };
    // Render thread: what the image shows.
    juce::uint32 renderedVersion = 0;
    bool renderedFlat = false;
    juce::Range<float> renderedFlatPixel;
    std::atomic<int> numRenders { 0 };
    juce::Image image, background;
    juce::CriticalSection lock;
    juce::Value enableValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TriggeredScope)
};
