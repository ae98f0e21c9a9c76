/*
 * Paints a slider as an upright bar: a dark backing, a fill that has one edge at the slider
 * position, and the slider's name on a strip along the bottom. The drawLinearSlider callback only
 * converts its arguments and passes them to drawSlider, which does all the painting.
 */
#include "gui/laf/VxCLAF_MSlider.h"

#include "gui/laf/PlainSliderDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_MSlider::VxCLAF_MSlider() = default;
VxCLAF_MSlider::~VxCLAF_MSlider() = default;

void VxCLAF_MSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                  float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle style,
                                  juce::Slider& slider)
{
    drawSlider (g, (float) x, (float) y, (float) width, (float) height, sliderPos, minSliderPos, maxSliderPos, style,
                slider, slider.isMouseOverOrDragging());
}

// Takes sliderPos as a y coordinate whatever the style, so the bar makes sense only for vertical
// sliders.
void VxCLAF_MSlider::drawSlider (juce::Graphics& g, float x, float y, float width, float height, float sliderPos,
                            float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                            juce::Slider& slider, bool hovered)
{
    juce::ignoreUnused (minSliderPos, maxSliderPos, style);
    const float W = (float) slider.getWidth(), H = (float) slider.getHeight();
    const bool enabled = slider.isEnabled();
    const auto colour = [&slider] (int id) { return slider.findColour (id); };
    juce::ignoreUnused (hovered);

    const auto thumb = colour (juce::Slider::thumbColourId);
    g.setColour (thumb.darker (3.5f));
    g.fillRect (juce::Rectangle<float> (0.5f, 0.0f, juce::jmax (0.0f, W - 1.0f), H));

    // When disabled, the fill drops to a fifth of full opacity (51 of 255) and the dark backing
    // shows through.
    g.setColour (thumb.withAlpha ((juce::uint8) (enabled ? 255 : 51)));
    const float left = x + 0.25f, barWidth = juce::jmax (0.0f, width - 0.5f);
    if (VxStyleProperties::readFlag (slider, "isbi") == 1)
    {
        // The bar grows from mid-height, and the value is compared with 0.5, so this mode expects
        // a range centred there, such as 0..1. With H = 100, value 0.7 and sliderPos 30, it covers
        // y 30 to 50. Exactly 0.5 would leave no bar, so a line marks the centre.
        const float K = H / 2.0f;
        const double v = slider.getValue();
        if (v > 0.5)
            g.fillRect (juce::Rectangle<float> (left, sliderPos, barWidth, juce::jmax (0.0f, K - sliderPos)));
        else if (v < 0.5)
            g.fillRect (juce::Rectangle<float> (left, K, barWidth, juce::jmax (0.0f, sliderPos - K)));
        else
            g.drawLine (x, K, width, K, 1.0f);
    }
    else
    {
        g.fillRect (juce::Rectangle<float> (left, sliderPos, barWidth, juce::jmax (0.0f, y + height - sliderPos)));
    }

    const auto textColour = colour (juce::Slider::textBoxTextColourId);
    const int Hi = slider.getHeight();
    // At height 120 the strip starts at 105 and is 120 - 105 - 2 = 13 high. At height 10 nothing
    // is left, and the name is skipped.
    const int stripTop = (int) (0.88f * H);
    const juce::Rectangle<int> strip (0, stripTop, slider.getWidth(), juce::jmax (0, Hi - stripTop - 2));
    if (textColour.getAlpha() > 0 && ! strip.isEmpty() && slider.getName().isNotEmpty())
    {
        g.setColour (textColour);
        g.setFont (makeFont ("SemiBold", 1.0f).withPointHeight (0.85f * (float) strip.getHeight()));
        g.drawFittedText (slider.getName(), strip, juce::Justification::centred, 1, 0.1f);
    }
}
