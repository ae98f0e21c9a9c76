#pragma once

#include "gui/laf/VxCLAF_Base.h"

// "Load" button of the vector wave view: "bgcolor" fill, a square body lit
// while pressed, an outline that turns to the on colour under the pointer,
// and always the word "Load".
class VxCLAF_VecLoadButton : public VxCLAF_Base
{
public:
    VxCLAF_VecLoadButton();
    ~VxCLAF_VecLoadButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_VecLoadButton)
};
