#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Mode and type switch of the effect units: a framed body in the off or on
// colour, showing a sine, triangle or ramp ("iswavebutton" 1, picked by the
// text as a number), an exponential curve (text "expcurve") or the text.
class VxCLAF_FtypeButton : public VxCLAF_Base
{
public:
    VxCLAF_FtypeButton();
    ~VxCLAF_FtypeButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    // The waveform index of a text: its leading integer clamped to 0..2.
    static int waveIndexForText (const juce::String& text);

private:
    juce::Path waves[3];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_FtypeButton)
};
