#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Rotation-direction segment of the vector oscillator's rotary motion: a
// plate with corner 3 showing a clockwise circular arrow for "2" and the
// mirrored, counter-clockwise arrow for "1"; other texts leave it empty.
class VxCLAF_RotDirButton : public VxCLAF_Base
{
public:
    VxCLAF_RotDirButton();
    ~VxCLAF_RotDirButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    juce::Path arrow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_RotDirButton)
};
