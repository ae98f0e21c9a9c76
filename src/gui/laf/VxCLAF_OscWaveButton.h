#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Button look held by every modulatable knob for its owners: a "bgcolor"
// face, the on colour at "oncoloralpha" while on, and the text in "fontface" /
// "fontsize" when "istextdisp" is set.
class VxCLAF_OscWaveButton : public VxCLAF_Base
{
public:
    VxCLAF_OscWaveButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_OscWaveButton)
};
