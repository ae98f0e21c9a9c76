#pragma once

#include "gui/laf/KnobIndicatorPaths.h"
#include "gui/laf/VxCLAF_Base.h"

// Look of a modulation slot's amount knob. Three faces: an add icon (a disc
// with a plus-shaped hole) while no source is assigned ("modsrc" "-") or the
// slot is disabled; a disc with the depth as a ring segment (symmetric about
// 12 o'clock for a bipolar source, "polindex" not 0) and the source's short
// name in the "Numb" face; and, while "indicator" is above 0, a lit dot.
class VxCLAF_ModKnob : public VxCLAF_Base
{
public:
    VxCLAF_ModKnob();
    ~VxCLAF_ModKnob() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // The add icon on its 1536-unit box: a disc with the plus as a hole.
    static juce::Path makeAddSourceIcon();

private:
    juce::SharedResourcePointer<KnobIndicatorPaths> indicators;
    juce::Path addSourceIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_ModKnob)
};
