#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Left/right choice switch: "choice1" and "choice2" (or triangle and square icons
// for "tri" and "rect") over the lit and unlit halves.
class VxCLAF_ChoiseButton : public VxCLAF_Base
{
public:
    VxCLAF_ChoiseButton();
    ~VxCLAF_ChoiseButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    juce::Path triangleIcon, squareIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_ChoiseButton)
};
