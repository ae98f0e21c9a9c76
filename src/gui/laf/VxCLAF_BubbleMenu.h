#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Combo box look of the oscillator selectors: an outlined rounded body with the
// text over the whole box and no arrows; reads "bgcolor", "fontface", "fontsize".
class VxCLAF_BubbleMenu : public VxCLAF_Base
{
public:
    VxCLAF_BubbleMenu();

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_BubbleMenu)
};
