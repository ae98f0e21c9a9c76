#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Title of a rack unit header: Medium at "fontsize" (0.8).
class VxCLAF_FxUnitLabel : public VxCLAF_Base
{
public:
    VxCLAF_FxUnitLabel();

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_FxUnitLabel)
};
