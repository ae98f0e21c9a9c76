#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Modulation page segment: rounded body of corner 4, a light outline under
// the pointer, fitted text in "fontface".
class VxCLAF_ModSelBtn : public VxCLAF_Base
{
public:
    VxCLAF_ModSelBtn();
    ~VxCLAF_ModSelBtn() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_ModSelBtn)
};
