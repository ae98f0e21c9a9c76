#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Number box of the arpeggiator unit, with an optional value bar; reads
// "barflag", "bipolar", "maxval" and "fontsize".
class VxCLAF_ArpNumbBox : public VxCLAF_Base
{
public:
    VxCLAF_ArpNumbBox();
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_ArpNumbBox)
};
