#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Captions of the velocity and trigger-chance units: Medium at "fontsize" (0.47).
class VxCLAF_TwoLinesLabel : public VxCLAF_Base
{
public:
    VxCLAF_TwoLinesLabel();

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_TwoLinesLabel)
};
