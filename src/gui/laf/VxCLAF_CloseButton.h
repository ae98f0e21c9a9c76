#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Close button of the wave browser: a cross inset by "reducefactor" of the
// height, lit while pressed or on. A plain button turns its cross to the on
// colour under the pointer; a toggleable one tints the whole button instead.
// Disabled: the cross as a thin outline. Drawn by the background pass.
class VxCLAF_CloseButton : public VxCLAF_Base
{
public:
    VxCLAF_CloseButton();
    ~VxCLAF_CloseButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_CloseButton)
};
