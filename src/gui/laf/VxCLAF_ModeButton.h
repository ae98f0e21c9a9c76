/*
 * Declares the look of a two-name toggle button, splitting the work between a background step for
 * the hover outline and a text step for the names.
 */
#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Left/right name pair ("name1" / "name2") drawn as text only.
class VxCLAF_ModeButton : public VxCLAF_Base
{
public:
    VxCLAF_ModeButton();
    ~VxCLAF_ModeButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    // Picks the selected half from the toggle state; paints nothing while the button is disabled.
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_ModeButton)
};
