#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Horizontal-slider look of a modulatable control: a track with the value
// bar and, below it, one modulation track per slot ("Mod1", "Mod2" depths in
// "mod" + n + "trkcolor"; both ways from the value for "polindex" + n 1).
class VxCLAF_PwHoriSlider : public VxCLAF_Base
{
public:
    VxCLAF_PwHoriSlider();

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_PwHoriSlider)
};
