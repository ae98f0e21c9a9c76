#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Default label look: background, an optional panel with two rounded corners ("bgpanel", "bgpanelcolor"), then the text in "fontface" / "fontsize".
class VxCLAF_Label : public VxCLAF_Base
{
public:
    VxCLAF_Label();

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    // "fontface" (default "Medium") at height x "fontsize" (default 0.6).
    static juce::Font labelFont (const juce::Label& label);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_Label)
};
