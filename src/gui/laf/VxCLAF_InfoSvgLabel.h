#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Information icon of the tooltip strip, in the text colour.
class VxCLAF_InfoSvgLabel : public VxCLAF_Base
{
public:
    VxCLAF_InfoSvgLabel();

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    juce::Path icon;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_InfoSvgLabel)
};
