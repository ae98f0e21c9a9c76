#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Unit power switch: a round switch, or the power icon when "svgname" is set.
class VxCLAF_OnOffButton : public VxCLAF_Base
{
public:
    VxCLAF_OnOffButton();
    ~VxCLAF_OnOffButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_OnOffButton)
};
