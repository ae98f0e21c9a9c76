#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Value display: the component name on the left, the text on the right, over a faint white glass.
class VxCLAF_ValDispLabel : public VxCLAF_Base
{
public:
    VxCLAF_ValDispLabel();

    void drawLabel (juce::Graphics& g, juce::Label& label) override;
    juce::Font getLabelFont (juce::Label& label) override;

    // Side margin of the texts: max (3, int (0.038 w)).
    static int margin (int width);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_ValDispLabel)
};
