#pragma once

#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/WatchTick.h"

class LfoData;

// Thin vertical lines over the LFO display at the phase of every running
// instance of the unit, as the engine publishes them. Polls only while
// showing and enabled.
class LfoWavePhasePosOverlay : public VxGuiBase
{
public:
    enum TimerId { pollTimer = 0, drawTimer = 1, watchTimer = 2 };
    static constexpr int maxPhases = 64;

    LfoWavePhasePosOverlay (LfoData* data, int unitIndex, juce::Colour baseColour);
    ~LfoWavePhasePosOverlay() override;

    void resized() override;
    void parentHierarchyChanged() override;
    void timerCallback (int timerId) override;

    // Takes a new phase list when the engine published one; true when taken.
    bool poll();
    // Rebuilds the lines when the list or the size changed.
    void redraw();

    const juce::Array<float>& getPhases() const noexcept { return phases; }
    const juce::Path& getLinePath() const noexcept { return linePath; }
    bool isPolling() const { return isTimerRunning (pollTimer); }

    juce::DrawablePath lines;

private:
    void updatePolling (int intervalMs);

    int unitIndex;
    bool dirty = false;
    juce::Rectangle<float> area;
    juce::Colour lineColour;
    juce::Array<float> phases;
    std::array<float, maxPhases> scratch {};
    uint32_t lastSeen = 0;
    LfoData* lfoData;
    juce::Path linePath;
    // Last, so that it goes first: the shown-and-enabled check on the editor's shared tick.
    WatchTick watchTick { [this] { timerCallback (watchTimer); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoWavePhasePosOverlay)
};
