#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Round unit badge: "bgcolor" face, a filled disc in the background colour, Bold text.
class VxCLAF_VecUnitLabel : public VxCLAF_Base
{
public:
    VxCLAF_VecUnitLabel();

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_VecUnitLabel)
};
