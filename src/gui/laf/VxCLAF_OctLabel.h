#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Octave readout of the octave unit: "+1 oct", "-2 oct".
class VxCLAF_OctLabel : public VxCLAF_Base
{
public:
    VxCLAF_OctLabel();

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_OctLabel)
};
