/*
 * Draws a linear slider by handing its geometry, position and hover state to a shared decay
 * routine. The JUCE entry point only converts the bounds to float and reads the hover state from
 * the slider; drawSlider takes that state as an argument, so a caller can choose it.
 */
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
    // The drawing needs the single thumb position only, so the range ends and the style are
    // dropped.
    juce::ignoreUnused (minSliderPos, maxSliderPos, style);

    D::drawDecay (g, x, y, width, height, sliderPos, slider, hovered);
}
