#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Wave-loader line: the label text dimmed on the left and "labeltext" on the right.
class VxCLAF_WaveLoaderLabel : public VxCLAF_Base
{
public:
    VxCLAF_WaveLoaderLabel();

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_WaveLoaderLabel)
};
