#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Three-bar menu icon button of the MIDI-effect rack header.
class VxCLAF_MenuButton : public VxCLAF_Base
{
public:
    VxCLAF_MenuButton();

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isHighlighted, bool isDown) override;

    // Geometry of the button drawn last: its bounds and icon box.
    juce::Rectangle<float> lastBounds, lastBoundsCopy, lastIconBox;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_MenuButton)
};
