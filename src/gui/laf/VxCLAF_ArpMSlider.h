#pragma once

#include "gui/laf/VxCLAF_Base.h"

// One step of the arpeggiator's step editor: a bar column on the "Vel",
// "Gate", "Prob" and "Mod" pages, five octave cells on the "Oct" page.
class VxCLAF_ArpMSlider : public VxCLAF_Base
{
public:
    VxCLAF_ArpMSlider();
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_ArpMSlider)
};
