#include "gui/laf/VxCLAF_RvrbDecSlider.h"

#include "gui/laf/PlainSliderDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_RvrbDecSlider::VxCLAF_RvrbDecSlider() = default;
VxCLAF_RvrbDecSlider::~VxCLAF_RvrbDecSlider() = default;

void VxCLAF_RvrbDecSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                  float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle style,
                                  juce::Slider& slider)
{
    drawSlider (g, (float) x, (float) y, (float) width, (float) height, sliderPos, minSliderPos, maxSliderPos, style,
                slider, slider.isMouseOverOrDragging());
}

void VxCLAF_RvrbDecSlider::drawSlider (juce::Graphics& g, float x, float y, float width, float height, float sliderPos,
                            float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                            juce::Slider& slider, bool hovered)
{
    using D = PlainSliderDrawing;
    juce::ignoreUnused (minSliderPos, maxSliderPos, style);
    const float W = (float) slider.getWidth(), H = (float) slider.getHeight();
    const float cy = y + height / 2.0f;
    const bool enabled = slider.isEnabled();
    const auto colour = [&slider] (int id) { return slider.findColour (id); };
    juce::ignoreUnused (W, H, cy, enabled, colour);

    D::drawDecay (g, x, y, width, height, sliderPos, slider, hovered);
}
