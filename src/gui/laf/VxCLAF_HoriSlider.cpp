/*
 * Paints a horizontal slider as a rounded groove with a thumb on top. JUCE calls drawLinearSlider,
 * which adds the mouse state and passes everything as floats to drawSlider; the shapes themselves
 * come from PlainSliderDrawing.
 */
#include "gui/laf/VxCLAF_HoriSlider.h"

#include "gui/laf/PlainSliderDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_HoriSlider::VxCLAF_HoriSlider() = default;
VxCLAF_HoriSlider::~VxCLAF_HoriSlider() = default;

void VxCLAF_HoriSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                  float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle style,
                                  juce::Slider& slider)
{
    drawSlider (g, (float) x, (float) y, (float) width, (float) height, sliderPos, minSliderPos, maxSliderPos, style,
                slider, slider.isMouseOverOrDragging());
}

void VxCLAF_HoriSlider::drawSlider (juce::Graphics& g, float x, float y, float width, float height, float sliderPos,
                            float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                            juce::Slider& slider, bool hovered)
{
    using D = PlainSliderDrawing;
    juce::ignoreUnused (minSliderPos, maxSliderPos, style);
    const float W = (float) slider.getWidth();
    const float cy = y + height / 2.0f;
    const bool enabled = slider.isEnabled();
    const auto colour = [&slider] (int id) { return slider.findColour (id); };

    g.fillAll (colour (juce::Slider::backgroundColourId));
    D::stroke (g, { x, height / 2.0f }, { x + width, height / 2.0f }, 0.2f * height, juce::PathStrokeType::curved,
               juce::PathStrokeType::rounded, colour (juce::Slider::rotarySliderOutlineColourId));
    // A disabled slider keeps its groove but shows no thumb, so its value is not visible.
    if (! enabled)
        return;
    // sliderPos is a pixel position, not a proportion. The limits keep the thumb away from the
    // ends: at a width of 100 it stays within 7 to 93, so a position of 2 is drawn at 7.
    const float t = juce::jlimit (0.07f * W, 0.93f * W, sliderPos);
    const auto thumb = colour (juce::Slider::thumbColourId);
    // The thumb grows under the mouse from 0.5 to 0.66 of the height, 10 to 13.2 at a height of
    // 20.
    D::thumb (g, { t, cy }, (hovered ? 3.3f : 2.5f) * 0.2f * height, hovered ? thumb.brighter (0.5f) : thumb,
              juce::Colour (0x90292929), 1.0f);
}
