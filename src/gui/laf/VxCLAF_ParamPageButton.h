/*
 * Declares a stateless look that overrides the background and text passes of a text button, so all
 * variation comes from the button handed to each call.
 */
#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Flat page tab of the arpeggiator's step pages.
class VxCLAF_ParamPageButton : public VxCLAF_Base
{
public:
    VxCLAF_ParamPageButton();

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isHighlighted, bool isDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_ParamPageButton)
};
