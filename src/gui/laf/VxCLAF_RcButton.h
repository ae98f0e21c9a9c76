/*
 * Declares a button look that replaces both painting passes of a JUCE text button, background and
 * text, and holds one path as a member that lives as long as the look itself.
 */
#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Randomise button: a die face that lights while held down.
class VxCLAF_RcButton : public VxCLAF_Base
{
public:
    VxCLAF_RcButton();
    ~VxCLAF_RcButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    juce::Path icon;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_RcButton)
};
