#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Combo box look of the dialogs and most synth panels: outlined box, text left of a
// double-arrow area whose width follows "arrowsize"; reads "fontface", "fontsize".
class VxCLAF_FlatMenu : public VxCLAF_Base
{
public:
    VxCLAF_FlatMenu();

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    // The two triangles (up and down) inside the arrow area.
    static juce::Path comboArrows (int buttonX, int buttonY, int buttonW, int buttonH);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_FlatMenu)
};
