#pragma once

#include "gui/laf/KnobIndicatorPaths.h"
#include "gui/laf/VxCLAF_Base.h"

// Flat knob of the modulation sources: thick translucent track, round body with a
// pointer, caption, optional value readout and "-" / "+" for centred knobs.
class VxCLAF_FlatKnob : public VxCLAF_Base
{
public:
    VxCLAF_FlatKnob();
    ~VxCLAF_FlatKnob() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // The whole drawing with the hover state given (drawRotarySlider passes
    // the slider's own).
    void drawKnob (juce::Graphics& g, int width, float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                   juce::Slider& slider, bool pointerOver);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_FlatKnob)
};
