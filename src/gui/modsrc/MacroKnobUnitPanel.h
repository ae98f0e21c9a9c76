/*
 * Declares a panel holding a macro knob, its drag handle and the attachment that connects the knob
 * to the processor state.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_FlatKnob2.h"
#include "gui/modsrc/DraggableItemBase2.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxSliderAttachment.h"

// Macro 1 or 2: a bipolar knob and its drag handle.
class MacroKnobUnitPanel : public VxGuiBase
{
public:
    explicit MacroKnobUnitPanel (int unitIndex);
    ~MacroKnobUnitPanel() override;

    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;

    // Each call replaces the previous link; if the state has no such parameter, the knob ends up
    // without one.
    void attachParameters (juce::AudioProcessorValueTreeState& state);
    // "+37", "0", "-50": the value in hundredths, rounded down.
    static juce::String valueText (double value);

    const int unitIndex;
    // Declared before the attachment, which refers to it, so the attachment is destroyed first.
    FxKnob knob;
    DraggableItemBase2 handle;

private:
    void applyKnobColours (juce::Colour background);

    juce::SharedResourcePointer<VxCLAF_FlatKnob2> look;
    std::unique_ptr<VxSliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroKnobUnitPanel)
};
