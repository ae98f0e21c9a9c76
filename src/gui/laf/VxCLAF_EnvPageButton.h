/*
 * Gives a button the look of a fixed two-choice switch, painted in one pass.
 */
#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Envelope page switch "1" / "2".
class VxCLAF_EnvPageButton : public VxCLAF_Base
{
public:
    VxCLAF_EnvPageButton();
    ~VxCLAF_EnvPageButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    // Does nothing on purpose: the background override already draws the choice texts, and a
    // caption would land on top of them.
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_EnvPageButton)
};
