/*
 * Declares a row of eight shift sliders whose columns come from the owner and whose values can be
 * bound to plugin parameters.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_NoteEchoNumbBox.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxSlider.h"

// The eight timing-shift boxes of the note echo.
class NoteEcho_StepShiftPanel : public VxGuiBase,
                                public juce::SettableTooltipClient
{
public:
    NoteEcho_StepShiftPanel();
    ~NoteEcho_StepShiftPanel() override;

    void attachToParameters (juce::AudioProcessorValueTreeState& state);
    void restoreFromTree (const juce::ValueTree& tree);
    void setStepRects (const juce::Array<juce::Rectangle<int>>& rects);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;

    // Declared before the boxes, so it is destroyed after the sliders that point to it.
    juce::SharedResourcePointer<VxCLAF_NoteEchoNumbBox> boxLook;
    juce::Array<juce::Rectangle<int>> stepRects;
    VxSlider boxes[8];
    // Holds one entry per parameter found, so index n need not match box n.
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteEcho_StepShiftPanel)
};
