#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Start/end range slider: the range over a thin track with two end marks.
class VxCLAF_StrtEndSlider : public VxCLAF_Base
{
public:
    VxCLAF_StrtEndSlider();
    ~VxCLAF_StrtEndSlider() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;

    // The whole drawing with the hover state given (drawLinearSlider passes
    // the slider's own).
    void drawSlider (juce::Graphics&, float x, float y, float width, float height, float sliderPos,
                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&, bool hovered);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_StrtEndSlider)
};
