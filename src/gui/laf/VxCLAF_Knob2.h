#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Main-control look of a modulatable knob: a disc with a value pointer, the
// value arc (from the middle of the range when "iscenter" is set) and one ring
// per modulation slot ("Mod" + n depth, "mod" + n + "trkcolor", "polindex" +
// n; three rings with "isThreeMod" 1, two otherwise). A ring is drawn only for
// a non-zero depth.
class VxCLAF_Knob2 : public VxCLAF_Base
{
public:
    VxCLAF_Knob2();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // Number of rings the look draws for a slider.
    static int ringCount (const juce::Slider& slider);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_Knob2)
};
