#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Combo box look of the audio-effect unit selectors: flat box, Medium text, arrows
// in the text colour.
class VxCLAF_RackFxFlatMenu : public VxCLAF_Base
{
public:
    VxCLAF_RackFxFlatMenu();

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_RackFxFlatMenu)
};
