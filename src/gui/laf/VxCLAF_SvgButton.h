#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Icon button: fills the button, then the icon named by "svgname" ("power",
// "minimize" with the triangle following the toggle, "menu") in the text colour
// of the toggle state, scaled by "scale"; a grey frame under the pointer.
class VxCLAF_SvgButton : public VxCLAF_Base
{
public:
    VxCLAF_SvgButton();
    ~VxCLAF_SvgButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    // A section's "Menu" icon button in this look, filled with `fill`.
    void styleMenuButton (juce::TextButton& button, juce::Colour fill);
    // Fill in both states, the icon in `icon` when off and black when on.
    static void setMenuColours (juce::TextButton& button, juce::Colour fill, juce::Colour icon);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_SvgButton)
};
