#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Saw-to-square balance slider: a pointer thumb hanging over a thin track,
// saw and square icons under the ends and up to two modulation tracks above.
class VxCLAF_WaveMorphSlider : public VxCLAF_Base
{
public:
    VxCLAF_WaveMorphSlider();
    ~VxCLAF_WaveMorphSlider() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;

    // The whole drawing with the hover state given (drawLinearSlider passes
    // the slider's own).
    void drawSlider (juce::Graphics&, float x, float y, float width, float height, float sliderPos, juce::Slider&,
                     bool hovered);

private:
    void drawModTrack (juce::Graphics&, juce::Rectangle<float> slotArea, double depth, bool bipolar, juce::Colour colour,
                       float thumb, float trackX, float trackWidth, float componentWidth);

    juce::Path sawIcon, squareIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_WaveMorphSlider)
};
