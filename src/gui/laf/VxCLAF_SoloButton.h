/*
 * Declares a button look that replaces the background and text passes of a JUCE text button; the
 * letter is a path member, so painting does not lay out text each time.
 */
#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Solo switch: a rounded plate with the letter "S".
class VxCLAF_SoloButton : public VxCLAF_Base
{
public:
    VxCLAF_SoloButton();
    ~VxCLAF_SoloButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    juce::Path icon;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_SoloButton)
};
