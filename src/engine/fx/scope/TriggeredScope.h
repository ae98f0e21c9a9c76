#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

#include "engine/fx/scope/ScopeChannel.h"

// Oscilloscope display fed by the rack's oscilloscope effect. It belongs to
// the processor so that it keeps collecting while the editor is closed. The
// audio thread hands samples over through a lock-free FIFO; the processor's
// scope thread folds them into per-pixel minimum and maximum values, finds a
// rising trigger crossing and renders the trace into an image every 10 ms;
// the message thread only paints that image, at most every 20 ms.
class TriggeredScope : public juce::Component,
                       private juce::MultiTimer,
                       private juce::TimeSliceClient,
                       private juce::Value::Listener
{
public:
    // Returns the palette colour of an index (trace 590 + theme, grid 818 + theme).
    using PaletteLookup = std::function<juce::Colour (int index)>;

    static constexpr int traceColourIndex = 590;
    static constexpr int gridColourIndex = 818;

    explicit TriggeredScope (juce::TimeSliceThread& scopeThread);
    ~TriggeredScope() override;

    // Makes sure the display channel exists and clears its pixel columns.
    void resetChannelBuffers();

    // Audio thread, lock-free: copies what fits of the block's channels into
    // the FIFOs; the rest is dropped.
    void pushSamples (const juce::dsp::AudioBlock<const float>& block) noexcept;

    // Theme index of the palette entries; rebuilds the grid.
    void setColourScheme (int index);
    void setVerticalZoom (float factor) noexcept { verticalZoom.store (factor, std::memory_order_relaxed); }
    // Where palette colours come from; without one the scope uses its own
    // dark grid and light trace.
    void setPaletteLookup (PaletteLookup lookup);

    // The unit panel refers this to its minimise toggle: a non-zero value
    // stops the display.
    juce::Value& getEnableValue() noexcept { return enableValue; }

    // Message thread: showing, enabled and not minimised starts the repaint
    // timer and the scope thread; anything else stops both.
    void updateActiveState();
    bool isActive() const noexcept { return active; }
    bool isRenderThreadRunning() const { return thread.isThreadRunning(); }

    // Inspection (tests, the unit panel).
    int getNumChannels() const noexcept { return channels.size(); }
    int getNumWaitingSamples (int channel) const noexcept;
    int getWritePosition (int channel) const;
    juce::Range<float> getPixel (int channel, int index) const;
    int getSamplesPerPixel() const noexcept { return samplesPerPixel; }
    float getDisplayScale() const noexcept { return displayScale; }
    bool isRepaintPending() const noexcept { return needsRepaint.load(); }
    // A copy of the last rendered image.
    juce::Image getImageCopy() const;
    juce::Image getBackgroundCopy() const;

    // Scope thread steps, callable directly where no thread runs them.
    void drainFifos();
    void renderImage();
    int findTriggerPoint (int imageWidth) const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    int useTimeSlice() override;
    void timerCallback (int timerID) override;
    void valueChanged (juce::Value&) override;
    void visibilityChanged() override { updateActiveState(); }
    void parentHierarchyChanged() override { updateActiveState(); }
    void enablementChanged() override { updateActiveState(); }

    void createBackground();
    juce::Colour paletteColour (int base) const;

    juce::TimeSliceThread& thread;
    PaletteLookup palette;
    int samplesPerPixel = 4;
    std::atomic<float> verticalZoom { 1.0f };
    float triggerLevel = 0.0f;
    float triggerPosition = 0.5f;
    float displayScale = 1.0f;
    int colourScheme = 0;
    juce::OwnedArray<ScopeChannel> channels;
    std::atomic<bool> needsProcessing { false };
    std::atomic<bool> needsRepaint { true };
    std::atomic<bool> drawTrace { true }; // the scope and its parents are enabled
    bool active = false;
    juce::Image image, background;
    juce::CriticalSection lock;
    juce::Value enableValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TriggeredScope)
};
