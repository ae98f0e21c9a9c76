#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Knob of the MIDI-effect units: a small knob in a square at the top left, its
// caption (and optionally its value) below; a knob named "----" or disabled
// is drawn inactive. Reads "centerFlag", "valDispFlag" (on only at exactly 1),
// "textyfactor", "thumboutlinecolor", "fontsize" and "fontsize2".
class VxCLAF_MidiFxKnob : public VxCLAF_Base
{
public:
    VxCLAF_MidiFxKnob();
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    double arcStartFactor = 1.25;
    double arcEndFactor = 2.75;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_MidiFxKnob)
};
