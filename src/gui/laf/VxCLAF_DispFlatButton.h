#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Radio-row button: square body, "outlinecolor" frame and a "focuscolor"
// frame under the pointer; text (or the metronome) also while disabled.
class VxCLAF_DispFlatButton : public VxCLAF_Base
{
public:
    VxCLAF_DispFlatButton();
    ~VxCLAF_DispFlatButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_DispFlatButton)
};
