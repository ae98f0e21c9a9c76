#pragma once

#include "gui/laf/VxCLAF_Base.h"

// One step of an arpeggiator step row: a flag-shaped face, filled when on and
// enabled, with a slide arrow ("Slide") or a padlock ("Lock") on it.
class VxCLAF_ArpStepButton : public VxCLAF_Base
{
public:
    VxCLAF_ArpStepButton();

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isHighlighted, bool isDown) override;

    // The flag in a 100 x 50 design space.
    juce::Path stepShape;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_ArpStepButton)
};
