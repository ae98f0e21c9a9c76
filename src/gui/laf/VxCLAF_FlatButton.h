#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Segment and choice button: "bgcolor" fill, a rounded body ("corner") in the
// toggle colour, an "outlinecolor" frame that turns opaque under the pointer,
// and the text (or, with "issvg" 1, the "svgtype" icon) of an enabled button.
class VxCLAF_FlatButton : public VxCLAF_Base
{
public:
    VxCLAF_FlatButton();
    ~VxCLAF_FlatButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_FlatButton)
};
