/*
 * Draws a linear slider as a rounded groove, a second stroke from the low end to the current
 * value, and a thumb on top. JUCE calls drawLinearSlider, which passes the hover state on to
 * drawSlider as an argument, so the painting itself does not ask for the pointer. A disabled
 * slider shows the groove alone.
 */
#include "gui/laf/VxCLAF_VerSlider.h"

#include "gui/laf/PlainSliderDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_VerSlider::VxCLAF_VerSlider() = default;
VxCLAF_VerSlider::~VxCLAF_VerSlider() = default;

void VxCLAF_VerSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                  float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle style,
                                  juce::Slider& slider)
{
    drawSlider (g, (float) x, (float) y, (float) width, (float) height, sliderPos, minSliderPos, maxSliderPos, style,
                slider, slider.isMouseOverOrDragging());
}

// The drawing order is groove, value stroke, thumb, frame; each covers the one before.
void VxCLAF_VerSlider::drawSlider (juce::Graphics& g, float x, float y, float width, float height, float sliderPos,
                            float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                            juce::Slider& slider, bool hovered)
{
    using D = PlainSliderDrawing;
    juce::ignoreUnused (minSliderPos, maxSliderPos, style);
    const float W = (float) slider.getWidth(), H = (float) slider.getHeight();
    const float cy = y + height / 2.0f;
    const bool enabled = slider.isEnabled();
    const auto colour = [&slider] (int id) { return slider.findColour (id); };

    // Styles not listed here, LinearBarVertical among them, are drawn vertically.
    const bool horizontal = style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar
                         || style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
    // Thickness is a quarter of the side across the track, at most 6: a vertical slider 20 wide
    // gives 5, and from 24 wide it stays at 6.
    const float tw = juce::jmin (6.0f, 0.25f * (horizontal ? height : width));
    // The start is the low end: left for horizontal and bottom for vertical, where y grows
    // downwards. The value stroke relies on this to fill from the low end.
    const juce::Point<float> start = horizontal ? juce::Point<float> (x, cy) : juce::Point<float> (x + width / 2.0f, y + height);
    const juce::Point<float> end = horizontal ? juce::Point<float> (x + width, cy) : juce::Point<float> (x + width / 2.0f, y);
    D::stroke (g, start, end, tw, juce::PathStrokeType::curved, juce::PathStrokeType::rounded,
               colour (juce::Slider::rotarySliderOutlineColourId));
    if (! enabled)
        return;

    // sliderPos is a pixel position along the track, not the slider's value: an x when horizontal,
    // a y when vertical. The other coordinate stays on the centre line.
    const juce::Point<float> value = horizontal ? juce::Point<float> (sliderPos, cy) : juce::Point<float> (x + width / 2.0f, sliderPos);
    D::stroke (g, start, value, tw, juce::PathStrokeType::curved, juce::PathStrokeType::rounded,
               colour (juce::Slider::trackColourId));
    const auto thumb = colour (juce::Slider::thumbColourId);
    D::thumb (g, value, (float) getSliderThumbRadius (slider), hovered ? thumb.brighter (0.5f) : thumb,
              colour (juce::Slider::backgroundColourId), 0.5f);
    // The frame surrounds the whole component, not just the track area given by x, y, width and
    // height.
    if (hovered)
    {
        g.setColour (thumb.withAlpha ((juce::uint8) 0x80));
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, W, H), 1.0f);
    }
}
