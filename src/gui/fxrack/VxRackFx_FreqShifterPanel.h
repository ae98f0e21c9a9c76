/*
 * Declares a shifter panel that supplies its own boxes and read-out text, with static formatters
 * that need no panel instance and so can be passed to the base constructor.
 */
#pragma once

#include "gui/fxrack/VxRackFx_ShifterPanel.h"

// The frequency shifter unit's panel.
class VxRackFx_FreqShifterPanel : public VxRackFx_ShifterPanel
{
public:
    explicit VxRackFx_FreqShifterPanel (FxDataModelBase* model);

    void resized() override;
    juce::StringArray readoutTexts() override;

    static juce::String shiftToText (double x);
    static juce::String hundredthsToText (double x);
    static juce::String gainToText (double x);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_FreqShifterPanel)
};
