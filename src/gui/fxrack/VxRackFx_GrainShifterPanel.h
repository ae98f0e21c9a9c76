#pragma once

#include "gui/fxrack/VxRackFx_ShifterPanel.h"

// The pitch shifter unit's panel.
class VxRackFx_GrainShifterPanel : public VxRackFx_ShifterPanel
{
public:
    explicit VxRackFx_GrainShifterPanel (FxDataModelBase* model);

    juce::StringArray readoutTexts() override;

    static juce::String semitonesToText (double x);
    static juce::String centsToText (double x);
    static juce::String floorPercentToText (double x);
    static juce::String grainToText (double x);
    // The read-out: tune and fine together in semitones.
    static juce::String pitchText (double tune, double fine);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_GrainShifterPanel)
};
