#pragma once

#include "gui/laf/VxCLAF_LabelNoBg.h"
#include "gui/modsrc/MathUnitPanel.h"

// The MATH view of the amp section: the two math units side by side with the
// row labels "1" and "2".
class Torvin_MathPanel : public VxGuiBase
{
public:
    Torvin_MathPanel();
    ~Torvin_MathPanel() override;

    void resized() override;
    void applyColourTheme() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    MathUnitPanel units[2] { MathUnitPanel (0), MathUnitPanel (1) };
    juce::Label labels[2];

private:
    juce::SharedResourcePointer<VxCLAF_LabelNoBg> labelLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_MathPanel)
};
