#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Rounded number box of the harmonizer rows and the MIDI-effect number boxes.
class VxCLAF_MinMaxNumbBoxSlider : public VxCLAF_Base
{
public:
    VxCLAF_MinMaxNumbBoxSlider();
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_MinMaxNumbBoxSlider)
};
