#pragma once

#include "gui/laf/KnobIndicatorPaths.h"
#include "gui/laf/VxCLAF_Base.h"

// Main knob of the modulatable controls and the master volume: inner and
// outer tracks, one modulation ring per slot ("Mod" + n, "polindex" + n,
// "mod" + n + "trkcolor"; three rings with "isThreeMod" 1 and a third depth),
// a dark face with a gradient cap and pointer, the caption mapped from the
// slider name and, for "iscenter" knobs, a centre tick and end labels.
class VxCLAF_Knob2 : public VxCLAF_Base
{
public:
    VxCLAF_Knob2();
    ~VxCLAF_Knob2() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // Caption shown for a slider name ("AmpVol" reads "Vol", ...).
    static juce::String captionFor (const juce::String& sliderName);

private:
    KnobIndicatorPaths indicators;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_Knob2)
};
