#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Previous / next arrow of the vector wave view: a thin chevron ("<" left,
// anything else right) with a half-transparent frame under the pointer;
// nothing at all while disabled. Drawn by the background pass.
class VxCLAF_VecArwButton : public VxCLAF_Base
{
public:
    VxCLAF_VecArwButton();
    ~VxCLAF_VecArwButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_VecArwButton)
};
