#pragma once

#include "gui/midifxunits/NoteEcho_Buttonx16.h"
#include "gui/midifxunits/NoteEcho_MsliderPanel.h"
#include "gui/midifxunits/NoteEcho_StepShiftPanel.h"

// The step area of the note echo: velocity bars, step buttons and shift
// boxes, of which the first `count` steps are active.
class NoteEcho_StepCtrlPanel : public VxGuiBase
{
public:
    NoteEcho_StepCtrlPanel();
    ~NoteEcho_StepCtrlPanel() override;

    void attachToParameters (juce::AudioProcessorValueTreeState& state);
    void restoreFromTree (const juce::ValueTree& tree);
    void resetToDefaults();
    void setActiveStepCount (int count);
    void setStepRects (const juce::Array<juce::Rectangle<int>>& rects);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;

    NoteEcho_MsliderPanel velocityBars;
    NoteEcho_Buttonx16 stepButtons;
    NoteEcho_StepShiftPanel shiftBoxes;
    juce::Rectangle<double> area;
    int activeSteps = 8;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteEcho_StepCtrlPanel)
};
