#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Number box without the whole-control fills (master tune and fine).
class VxCLAF_NumbBoxNoBg : public VxCLAF_Base
{
public:
    VxCLAF_NumbBoxNoBg();
    ~VxCLAF_NumbBoxNoBg() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // The whole drawing with the hover state given (drawRotarySlider passes
    // the slider's own).
    void drawBox (juce::Graphics& g, float w, float h, juce::Slider& slider, bool hovered);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_NumbBoxNoBg)
};
