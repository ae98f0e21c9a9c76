#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Settings switch: square body inside a 1 px margin, hover frame in the on
// colour; the text "onoff" reads "ON" or "OFF" with the toggle.
class VxCLAF_FlatTextButton : public VxCLAF_Base
{
public:
    VxCLAF_FlatTextButton();
    ~VxCLAF_FlatTextButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_FlatTextButton)
};
