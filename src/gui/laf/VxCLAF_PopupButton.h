#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Eye button of a modulation-source tile: "bgcolor" fill and the eye icon in
// the off colour (brighter under the pointer) or the on colour while pressed.
// Everything is drawn by the background pass.
class VxCLAF_PopupButton : public VxCLAF_Base
{
public:
    VxCLAF_PopupButton();
    ~VxCLAF_PopupButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    juce::Path eye;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_PopupButton)
};
