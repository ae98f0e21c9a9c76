#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Macro name field: a thin grey outline and centred Medium text at "fontsize" (0.65).
class VxCLAF_MacroLabel : public VxCLAF_Base
{
public:
    VxCLAF_MacroLabel();

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_MacroLabel)
};
