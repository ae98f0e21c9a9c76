#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Row number of a harmonizer voice: Medium at 0.62 of the height.
class VxCLAF_HarmNumbLabel : public VxCLAF_Base
{
public:
    VxCLAF_HarmNumbLabel();

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_HarmNumbLabel)
};
