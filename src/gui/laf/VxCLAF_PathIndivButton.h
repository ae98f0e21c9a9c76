#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Small switch of the vector path timing and pluck oscillator panels: a
// rounded body inset by 3 % of the height, lit while on, a thin outline while
// off, a hover outline in the on colour, and the text in "SemiBold".
class VxCLAF_PathIndivButton : public VxCLAF_Base
{
public:
    VxCLAF_PathIndivButton();
    ~VxCLAF_PathIndivButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_PathIndivButton)
};
