#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Interpolation switch: the settings switch look showing "Lin" whatever
// the button text.
class VxCLAF_LinIterpButton : public VxCLAF_Base
{
public:
    VxCLAF_LinIterpButton();
    ~VxCLAF_LinIterpButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_LinIterpButton)
};
