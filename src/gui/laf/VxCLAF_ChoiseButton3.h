/*
 * Gives a button a stacked two-choice look, with all painting in the background override.
 */
#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Top/bottom choice switch: the lit half filled, the other outlined.
class VxCLAF_ChoiseButton3 : public VxCLAF_Base
{
public:
    VxCLAF_ChoiseButton3();
    ~VxCLAF_ChoiseButton3() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    // Overridden with an empty body, so no caption is drawn over the two choice texts.
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_ChoiseButton3)
};
