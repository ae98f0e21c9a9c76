#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Look of a modulation slot's amount knob: a filled disc with a depth arc in
// the track colour (both ways from the top for a bipolar source, "polindex"
// 1) and the slot's source label ("modsrc", "-" for none) in the "Numb" face.
class VxCLAF_ModKnob : public VxCLAF_Base
{
public:
    VxCLAF_ModKnob();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_ModKnob)
};
