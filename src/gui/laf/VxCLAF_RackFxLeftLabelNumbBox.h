#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Number box with its name on the left and the box on the right (three-band EQ).
class VxCLAF_RackFxLeftLabelNumbBox : public VxCLAF_Base
{
public:
    VxCLAF_RackFxLeftLabelNumbBox();
    ~VxCLAF_RackFxLeftLabelNumbBox() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // The whole drawing with the hover state given (drawRotarySlider passes
    // the slider's own).
    void drawBox (juce::Graphics& g, float w, float h, juce::Slider& slider, bool hovered);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_RackFxLeftLabelNumbBox)
};
