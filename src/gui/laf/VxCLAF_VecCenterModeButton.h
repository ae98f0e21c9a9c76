#pragma once

#include "gui/laf/VxCLAF_Base.h"

// "XY" / "Path" segment of the vector centre panel: "bgcolor" fill, a body
// with corner 2 (square on connected edges) lit while on and enabled, a hover
// outline, and the text, a tenth larger under the pointer.
class VxCLAF_VecCenterModeButton : public VxCLAF_Base
{
public:
    VxCLAF_VecCenterModeButton();
    ~VxCLAF_VecCenterModeButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_VecCenterModeButton)
};
