#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Label look without the background fill.
class VxCLAF_LabelNoBg : public VxCLAF_Base
{
public:
    VxCLAF_LabelNoBg();

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_LabelNoBg)
};
