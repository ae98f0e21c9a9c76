/*
 * Declares a two-pass button look whose one piece of state is the icon path.
 */
#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Power icon over a plain fill and an optional "bglayercolor" layer.
class VxCLAF_PowerButton : public VxCLAF_Base
{
public:
    VxCLAF_PowerButton();
    ~VxCLAF_PowerButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    // Set in the constructor and only read while painting, so one look can serve several buttons.
    juce::Path icon;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_PowerButton)
};
