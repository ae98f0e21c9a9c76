/*
 * Draws a two-ended range slider in layers: a thin track, the range between the two end positions,
 * then a mark at each end. The JUCE entry point converts the bounds and reads the hover state, and
 * drawSlider does all the painting. Hovering changes the colour of the range and the opacity of
 * the marks.
 */
#include "gui/laf/VxCLAF_StrtEndSlider.h"

#include "gui/laf/PlainSliderDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_StrtEndSlider::VxCLAF_StrtEndSlider() = default;
VxCLAF_StrtEndSlider::~VxCLAF_StrtEndSlider() = default;

void VxCLAF_StrtEndSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                  float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle style,
                                  juce::Slider& slider)
{
    drawSlider (g, (float) x, (float) y, (float) width, (float) height, sliderPos, minSliderPos, maxSliderPos, style,
                slider, slider.isMouseOverOrDragging());
}

void VxCLAF_StrtEndSlider::drawSlider (juce::Graphics& g, float x, float y, float width, float height, float sliderPos,
                            float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                            juce::Slider& slider, bool hovered)
{
    using D = PlainSliderDrawing;
    juce::ignoreUnused (sliderPos, minSliderPos, maxSliderPos, style);
    const float cy = y + height / 2.0f;
    const bool enabled = slider.isEnabled();
    const auto colour = [&slider] (int id) { return slider.findColour (id); };

    const bool horizontal = slider.isHorizontal();
    // The line is 2 px wide, or a quarter of the slider's thickness once that drops below 8 px: a
    // 6 px high slider gets 1.5 px.
    const float tw = juce::jmin (2.0f, 0.25f * (horizontal ? height : width));
    const juce::Point<float> start = horizontal ? juce::Point<float> (x, cy) : juce::Point<float> (x + width / 2.0f, y + height);
    const juce::Point<float> end = horizontal ? juce::Point<float> (x + width, cy) : juce::Point<float> (x + width / 2.0f, y);
    D::stroke (g, start, end, tw, juce::PathStrokeType::curved, juce::PathStrokeType::rounded,
               colour (juce::Slider::rotarySliderOutlineColourId));
    // A disabled slider shows the bare track, without its range or end marks.
    if (! enabled)
        return;

    const auto thumb = colour (juce::Slider::thumbColourId);
    D::stroke (g, { minSliderPos, height / 2.0f }, { maxSliderPos, height / 2.0f }, tw, juce::PathStrokeType::curved,
               juce::PathStrokeType::rounded, hovered ? thumb : colour (juce::Slider::trackColourId));
    // The cast selects the withAlpha overload that counts from 0 to 255; the float overload
    // expects 0 to 1. 128 is about half opacity.
    const auto mark = thumb.withAlpha ((juce::uint8) (hovered ? 255 : 128));
    // The 2 px stroke is centred 1 px outside the position, so it covers minSliderPos - 2 to
    // minSliderPos and lies over the rounded cap of the range. The other mark mirrors this on the
    // far side.
    D::stroke (g, { minSliderPos - 1.0f, y }, { minSliderPos - 1.0f, height }, 2.0f, juce::PathStrokeType::mitered,
               juce::PathStrokeType::butt, mark);
    D::stroke (g, { maxSliderPos + 1.0f, y }, { maxSliderPos + 1.0f, height }, 2.0f, juce::PathStrokeType::mitered,
               juce::PathStrokeType::butt, mark);
}
