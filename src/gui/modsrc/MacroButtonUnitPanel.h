/*
 * Declares a panel that pairs a macro button with a drag handle and owns the link between the
 * button and its parameter.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_MacroButton.h"
#include "gui/modsrc/DraggableItemBase2.h"
#include "gui/modsrc/MomentaryButton.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxButtonAttachment.h"

// Macro 3 or 4: a momentary or toggle button and its drag handle.
class MacroButtonUnitPanel : public VxGuiBase
{
public:
    MacroButtonUnitPanel (juce::ValueTree uiState, int unitIndex);
    ~MacroButtonUnitPanel() override;

    void resized() override;
    void applyColourTheme() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    // Counts from zero; the handle text, the button text and the parameter id use this value plus
    // one.
    const int unitIndex;
    MomentaryButton button;
    DraggableItemBase2 handle;

private:
    juce::SharedResourcePointer<VxCLAF_MacroButton> look;
    // Declared after the button it refers to, so it can never outlive it.
    std::unique_ptr<VxButtonAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroButtonUnitPanel)
};
