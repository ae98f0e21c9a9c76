#pragma once

#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/WatchTick.h"

class SahData;

// The sample-and-hold page's output trace: each new value the engine
// publishes advances the trace by 1/128 of the plot width; past the right
// edge, or on the engine's restart request, it starts again at the left.
class VxSah_WaveDispPanel : public VxGuiBase
{
public:
    enum TimerId { pollTimer = 0, stepTimer = 1, watchTimer = 2 };
    static constexpr float step = 1.0f / 128.0f;

    explicit VxSah_WaveDispPanel (SahData* data);
    ~VxSah_WaveDispPanel() override;

    void resized() override;
    void enablementChanged() override;
    void timerCallback (int timerId) override;

    // Reads the published value and the restart request.
    void poll();
    // Advances the trace by one step (or restarts it) and redraws.
    void traceStep();

    float getPosition() const noexcept { return position; }
    float getCurrentValue() const noexcept { return current; }
    bool isDirty() const noexcept { return dirty; }
    juce::Rectangle<float> getPlotArea() const noexcept { return plotArea; }
    const juce::Path& getTracePath() const noexcept { return tracePath; }

    juce::DrawablePath frame, trace;
    juce::Colour accent;

private:
    SahData* sahData;
    float position = 0.0f;
    float current = 1.0f;
    float strokeWidth = 1.0f;
    juce::Rectangle<float> plotArea;
    juce::Point<float> start;
    bool dirty = false;
    bool firstStep = true;
    uint32_t seenRestarts = 0;
    juce::Path tracePath;
    // Last, so that it goes first: the shown-and-enabled check on the editor's shared tick.
    WatchTick watchTick { [this] { timerCallback (watchTimer); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxSah_WaveDispPanel)
};
