#pragma once

#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/WatchTick.h"

class StepSeqData;

// The lights under the step bars (kind 0: the playing steps) or under the
// envelope (kind 1: the envelope positions), as the engine publishes them.
// Polls only while showing and enabled.
class StepSeqStepPosLed : public VxGuiBase
{
public:
    enum Kind { steps = 0, positions = 1 };
    enum TimerId { pollTimer = 0, drawTimer = 1, watchTimer = 2 };
    static constexpr int maxValues = 64;

    StepSeqStepPosLed (StepSeqData* data, int unitIndex, juce::Colour colour, int kind);
    ~StepSeqStepPosLed() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerId) override;

    // Takes a new published list; true when it differs from the shown one.
    bool poll();
    void setStepRects (const juce::Array<juce::Rectangle<int>>& rects);

    const juce::Array<int>& getShownSteps() const noexcept { return shownSteps; }
    const juce::Array<float>& getShownPositions() const noexcept { return shownPositions; }
    juce::Colour getLightColour() const noexcept { return lightColour; }
    bool isPolling() const { return isTimerRunning (pollTimer); }

private:
    int kind, unitIndex;
    juce::Colour lightColour;
    juce::Array<juce::Rectangle<int>> stepRects;
    float height = 0.0f, width = 0.0f;
    bool changed = false, drawNow = false;
    juce::Array<int> shownSteps;
    juce::Array<float> shownPositions;
    std::array<int32_t, maxValues> stepScratch {};
    std::array<float, maxValues> positionScratch {};
    uint32_t lastSeen = 0;
    StepSeqData* data;
    juce::CriticalSection lock;
    // Last, so that it goes first: the shown-and-enabled check on the editor's shared tick.
    WatchTick watchTick { [this] { timerCallback (watchTimer); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSeqStepPosLed)
};
