#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Preset-name field: a rounded face and SemiBold text at 0.9 of the height.
class VxCLAF_MenuLabel : public VxCLAF_Base
{
public:
    VxCLAF_MenuLabel();

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_MenuLabel)
};
