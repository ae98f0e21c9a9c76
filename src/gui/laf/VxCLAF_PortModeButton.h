/*
 * Declares a look without state of its own; both button passes are overridden, the background one
 * to draw everything and the text one to suppress the button's caption.
 */
#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Portamento mode switch "Rate" / "Time".
class VxCLAF_PortModeButton : public VxCLAF_Base
{
public:
    VxCLAF_PortModeButton();
    ~VxCLAF_PortModeButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_PortModeButton)
};
