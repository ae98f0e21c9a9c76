#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Text button of the scale unit's root shift, up to two lines.
class VxCLAF_RootShiftButton : public VxCLAF_Base
{
public:
    VxCLAF_RootShiftButton();

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isHighlighted, bool isDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_RootShiftButton)
};
