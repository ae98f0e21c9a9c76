#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Two-line usage hint of the multi-point envelope editor; the label's own text is not drawn.
class VxCLAF_MpenvDescrptLabel : public VxCLAF_Base
{
public:
    VxCLAF_MpenvDescrptLabel();

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    // Height of the lower row: min (h, int (0.5 h)); the upper row takes the rest.
    static int lowerRowHeight (int height);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_MpenvDescrptLabel)
};
