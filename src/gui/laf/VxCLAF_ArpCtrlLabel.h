#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Control captions of the arpeggiator: Medium at 0.655 of the height.
class VxCLAF_ArpCtrlLabel : public VxCLAF_Base
{
public:
    VxCLAF_ArpCtrlLabel();

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_ArpCtrlLabel)
};
