#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Tooltip strip text: Medium at a point height of 0.75 h, squeezed down to a tenth before it is cut.
class VxCLAF_TooltipLabel : public VxCLAF_Base
{
public:
    VxCLAF_TooltipLabel();

    void drawLabel (juce::Graphics& g, juce::Label& label) override;
    juce::Font getLabelFont (juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_TooltipLabel)
};
