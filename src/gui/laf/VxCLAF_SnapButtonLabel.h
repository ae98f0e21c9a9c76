#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Caption of the transpose unit: Medium at a point height of 0.7 h.
class VxCLAF_SnapButtonLabel : public VxCLAF_Base
{
public:
    VxCLAF_SnapButtonLabel();

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_SnapButtonLabel)
};
