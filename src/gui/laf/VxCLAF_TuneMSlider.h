/*
 * Declares a look that changes only how a linear slider is drawn and keeps no data, so each paint
 * depends on the slider passed in.
 */
#pragma once

#include "gui/laf/VxCLAF_Base.h"

// One step column of 25 pitch cells (-12 to +12 semitones).
class VxCLAF_TuneMSlider : public VxCLAF_Base
{
public:
    VxCLAF_TuneMSlider();
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_TuneMSlider)
};
