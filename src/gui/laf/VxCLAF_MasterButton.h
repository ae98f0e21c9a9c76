#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Master section toggle: rounded body of corner 1.5, an outline only under
// the pointer, "SemiBold" text.
class VxCLAF_MasterButton : public VxCLAF_Base
{
public:
    VxCLAF_MasterButton();
    ~VxCLAF_MasterButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_MasterButton)
};
