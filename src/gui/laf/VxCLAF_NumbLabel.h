#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Circled number: "bgcolor" face, an ellipse outline in the background colour, the text in "fontface" (SemiBold) at "fontsize" (0.95).
class VxCLAF_NumbLabel : public VxCLAF_Base
{
public:
    VxCLAF_NumbLabel();

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_NumbLabel)
};
