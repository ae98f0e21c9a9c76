#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Padlock ("Lock") or unplugged-plug icon button of the rack and bottom panel headers.
class VxCLAF_LockButton2 : public VxCLAF_Base
{
public:
    VxCLAF_LockButton2();

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isHighlighted, bool isDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_LockButton2)
};
