#pragma once

#include "gui/laf/VxCLAF_Base.h"

// A start/end range over 32 steps with inward arrow marks and the step
// numbers counted from 1.
class VxCLAF_StrtEndSlider2 : public VxCLAF_Base
{
public:
    VxCLAF_StrtEndSlider2();
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_StrtEndSlider2)
};
