#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Left/right choice switch with a gap: the lit half filled, the other outlined.
class VxCLAF_ChoiseButton2 : public VxCLAF_Base
{
public:
    VxCLAF_ChoiseButton2();
    ~VxCLAF_ChoiseButton2() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_ChoiseButton2)
};
