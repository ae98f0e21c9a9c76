#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Number box with the name at the left and the value at the right inside one box.
class VxCLAF_PnameNumbBox : public VxCLAF_Base
{
public:
    VxCLAF_PnameNumbBox();
    ~VxCLAF_PnameNumbBox() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // The whole drawing with the hover state given (drawRotarySlider passes
    // the slider's own).
    void drawBox (juce::Graphics& g, float w, float h, juce::Slider& slider, bool hovered);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_PnameNumbBox)
};
