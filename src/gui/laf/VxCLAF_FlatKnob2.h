#pragma once

#include "gui/laf/KnobIndicatorPaths.h"
#include "gui/laf/VxCLAF_Base.h"

// Macro knob: thin track with a brighter value arc, bar pointer, hover frame,
// caption and large "-" / "+" for centred knobs.
class VxCLAF_FlatKnob2 : public VxCLAF_Base
{
public:
    VxCLAF_FlatKnob2();
    ~VxCLAF_FlatKnob2() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // The whole drawing with the hover state given (drawRotarySlider passes
    // the slider's own).
    void drawKnob (juce::Graphics& g, int width, float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                   juce::Slider& slider, bool pointerOver);

private:
    KnobIndicatorPaths indicators;
    const float gapStart, gapEnd;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_FlatKnob2)
};
