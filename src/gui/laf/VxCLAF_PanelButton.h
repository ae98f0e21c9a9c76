#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Oscillator panel button: rounded body of corner 2 with a thin black
// outline (the on colour under the pointer), "Medium" text.
class VxCLAF_PanelButton : public VxCLAF_Base
{
public:
    VxCLAF_PanelButton();
    ~VxCLAF_PanelButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_PanelButton)
};
