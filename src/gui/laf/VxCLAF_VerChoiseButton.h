/*
 * Declares a look that puts all its painting in the background override and leaves the text
 * override empty. The button's toggle state selects the half: off means top, on means bottom.
 */
#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Top/bottom choice switch with both halves filled and outlined; "----" while disabled.
class VxCLAF_VerChoiseButton : public VxCLAF_Base
{
public:
    VxCLAF_VerChoiseButton();
    ~VxCLAF_VerChoiseButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_VerChoiseButton)
};
