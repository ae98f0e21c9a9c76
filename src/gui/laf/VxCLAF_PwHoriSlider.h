#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Pulse-width slider: "10%" and "90%" under the ends, a pointer thumb kept
// away from the edges and up to two modulation tracks above.
class VxCLAF_PwHoriSlider : public VxCLAF_Base
{
public:
    VxCLAF_PwHoriSlider();
    ~VxCLAF_PwHoriSlider() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;

    // The whole drawing with the hover state given (drawLinearSlider passes
    // the slider's own).
    void drawSlider (juce::Graphics&, float x, float y, float width, float height, float sliderPos, juce::Slider&,
                     bool hovered);

private:
    void drawModTrack (juce::Graphics&, juce::Rectangle<float> slotArea, double depth, bool bipolar, juce::Colour colour,
                       float thumb, float trackX, float trackWidth, float componentWidth);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_PwHoriSlider)
};
