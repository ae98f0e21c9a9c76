/*
 * Draws a vertical value display: a background, a horizontal line at the slider's value, a thin
 * frame and a shadow falling inwards from the edges. drawLinearSlider() forwards everything to
 * drawSlider(), which uses only the slider's value, size and colours, so neither the layout
 * positions nor the hover state affects the picture.
 */
#include "gui/laf/VxCLAF_WheelSlider.h"

#include "gui/laf/PlainSliderDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_WheelSlider::VxCLAF_WheelSlider() = default;
VxCLAF_WheelSlider::~VxCLAF_WheelSlider() = default;

void VxCLAF_WheelSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                  float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle style,
                                  juce::Slider& slider)
{
    drawSlider (g, (float) x, (float) y, (float) width, (float) height, sliderPos, minSliderPos, maxSliderPos, style,
                slider, slider.isMouseOverOrDragging());
}

void VxCLAF_WheelSlider::drawSlider (juce::Graphics& g, float x, float y, float width, float height, float sliderPos,
                            float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                            juce::Slider& slider, bool hovered)
{
    juce::ignoreUnused (x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, hovered);
    const float W = (float) slider.getWidth(), H = (float) slider.getHeight();
    const auto colour = [&slider] (int id) { return slider.findColour (id); };

    g.fillAll (colour (juce::Slider::backgroundColourId));
    // The value itself is taken as the share of the height, not its place in the slider's range,
    // so anything above 1 is drawn at the top.
    const float v = (float) juce::jlimit (0.0, 1.0, slider.getValue());
    // The scale is flipped because y grows downwards. With H = 102, a value of 0.25 gives 1 + 100
    // * 0.75 = 76. The 1 px margin keeps the 2 px line fully inside at both ends.
    const float lineY = 1.0f + (H - 2.0f) * (1.0f - v);
    g.setColour (colour (juce::Slider::thumbColourId).brighter (0.9f).withAlpha ((juce::uint8) 0xCC));
    g.drawLine (0.5f, lineY, W - 0.5f, lineY, 2.0f);

    g.setColour (juce::Colour (0xff101010));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, W, H), 1.0f);

    // Limits the clip change below to the rest of this method.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (slider.getLocalBounds());
    juce::Path frame;
    frame.addRectangle (0.0f, 0.0f, W, H);
    frame.addRectangle (-10.0f, -10.0f, W + 20.0f, H + 20.0f);
    // Under the even-odd rule the two rectangles leave a 10 px ring around the component. The ring
    // itself is clipped away, and only its blurred shadow reaches into the visible area.
    frame.setUsingNonZeroWinding (false);
    juce::DropShadow (juce::Colours::black, (int) (0.1f * W), {}).drawForPath (g, frame);
}
