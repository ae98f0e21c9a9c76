#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Segment of the vector path-mode selector: "bgcolor" fill, faint frame while
// on or pressed, brighter frame under the pointer, and an icon for the text
// ("Once" play to the end, "Loop" circling arrows, "BackForce" back and
// forth; any other text shows none).
class VxCLAF_PathModeButton : public VxCLAF_Base
{
public:
    VxCLAF_PathModeButton();
    ~VxCLAF_PathModeButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    juce::Path once, loop, backForth;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_PathModeButton)
};
