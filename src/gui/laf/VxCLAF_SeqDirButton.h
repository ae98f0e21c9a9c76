#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Running-direction and mode selector segment of the step sequencers: a plate
// with corner 2 showing ">" and "<" as chevrons and any other text as text
// ("SemiBold", "fontsizefactor" of the height).
class VxCLAF_SeqDirButton : public VxCLAF_Base
{
public:
    VxCLAF_SeqDirButton();
    ~VxCLAF_SeqDirButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_SeqDirButton)
};
