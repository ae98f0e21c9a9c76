#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Dialog button: as the flat button with a 1 px margin; its text grows by a
// tenth under the pointer.
class VxCLAF_AlertWndwButton : public VxCLAF_Base
{
public:
    VxCLAF_AlertWndwButton();
    ~VxCLAF_AlertWndwButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_AlertWndwButton)
};
