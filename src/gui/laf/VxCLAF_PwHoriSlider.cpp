/*
 * Paints a horizontal slider from back to front: background, end labels, centre mark, track,
 * modulation tracks, thumb and hover bars. The slider callback adds the hover state and forwards
 * to drawSlider, which does the work. Modulation depth, polarity and colour are read from the
 * slider through ModTrackDrawing. Both the thumb and the modulation tracks use the same limited
 * thumb position.
 */
#include "gui/laf/VxCLAF_PwHoriSlider.h"

#include "gui/laf/ModTrackDrawing.h"

#include <cmath>

namespace
{
void line (juce::Graphics& g, float x0, float y0, float x1, float y1, float thickness)
{
    juce::Path p;
    p.startNewSubPath (x0, y0);
    p.lineTo (x1, y1);
    // Butt caps end the stroke exactly at the given points, so a line does not grow by its
    // thickness.
    g.strokePath (p, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace

VxCLAF_PwHoriSlider::VxCLAF_PwHoriSlider() = default;
VxCLAF_PwHoriSlider::~VxCLAF_PwHoriSlider() = default;

void VxCLAF_PwHoriSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            float, float, const juce::Slider::SliderStyle, juce::Slider& slider)
{
    drawSlider (g, (float) x, (float) y, (float) width, (float) height, sliderPos, slider,
                slider.isMouseOverOrDragging());
}

void VxCLAF_PwHoriSlider::drawSlider (juce::Graphics& g, float x, float y, float width, float height, float sliderPos,
                                      juce::Slider& slider, bool hovered)
{
    const int Wi = slider.getWidth(), Hi = slider.getHeight();
    const float W = (float) Wi, H = (float) Hi;
    const auto colour = [&slider] (int id) { return slider.findColour (id); };

    g.fillAll (colour (juce::Slider::backgroundColourId));

    const int inset = (int) (0.05f * W);
    const int rowTop = (int) (0.68f * H);
    // At 200 x 50 the inset is 10 and the row starts at 34, giving 180 x 15 and a font height of
    // 18. Very small sliders yield an empty row and no labels.
    const juce::Rectangle<int> row (inset, rowTop, juce::jmax (0, Wi - 2 * inset), juce::jmax (0, Hi - 1 - rowTop));
    if (! row.isEmpty())
    {
        g.setFont (makeFont ("Medium", 1.2f * (float) row.getHeight()));
        g.setColour (colour (juce::Slider::textBoxTextColourId));
        g.drawFittedText ("10%", row, juce::Justification::left, 1, 0.3f);
        g.drawFittedText ("90%", row, juce::Justification::right, 1, 0.3f);
    }

    const auto fill = colour (juce::Slider::rotarySliderFillColourId);
    g.setColour (fill.withAlpha ((juce::uint8) 0xB2));
    line (g, W / 2.0f, 0.5f * H, W / 2.0f, 0.9f * H, 1.0f);

    juce::Path track;
    track.startNewSubPath (x, height / 2.0f);
    track.lineTo (x + width, height / 2.0f);
    g.setColour (fill);
    g.strokePath (track, juce::PathStrokeType (0.15f * height, juce::PathStrokeType::curved,
                                               juce::PathStrokeType::rounded));

    // Keeps the thumb centre 7 % of the width away from each edge: at width 200 it stays between
    // 14 and 186, whatever position is passed in.
    const float t = juce::jlimit (0.07f * W, 0.93f * W, sliderPos);
    // A disabled slider ends here, with labels, centre mark and track but no modulation tracks,
    // thumb or hover bars.
    if (! slider.isEnabled())
        return;

    // Two slots share the height S, each 47 % of it with a 6 % gap between. At H = 50, trunc gives
    // 18, so S is 16.8; the slots start at 4 and about 12.9, each about 7.9 high.
    const float S = 1.2f * (H - 2.0f * std::trunc (0.37f * H));
    const float top = 0.08f * H;
    const juce::Rectangle<float> slots[] = { { 0.0f, top, W, 0.47f * S }, { 0.0f, top + 0.53f * S, W, 0.47f * S } };
    for (int n = 1; n <= 2; ++n)
    {
        // Modulation numbers start at 1 while the slot array starts at 0, hence the n - 1 below. A
        // depth of exactly zero draws nothing.
        const double depth = ModTrackDrawing::depthOf (slider, n);
        if (depth != 0.0)
            drawModTrack (g, slots[n - 1], depth, ModTrackDrawing::bipolarOf (slider, n),
                          ModTrackDrawing::colourOf (slider, n), t, x, width, W);
    }

    // Half the thumb width, derived from the track thickness: a height of 50 gives 12, or 13.5
    // under the pointer.
    const float hw = (hovered ? 1.8f : 1.6f) * 0.15f * height;
    const float tipY = y + height / 2.0f - 1.0f;
    juce::Path thumb;
    // The outline starts at the tip, widens to shoulders at a quarter of the height and runs
    // straight up to the top. It is painted after the modulation tracks and so covers them where
    // they meet.
    thumb.startNewSubPath (t, tipY);
    thumb.lineTo (t - hw, 0.25f * H);
    thumb.lineTo (t - hw, 1.0f);
    thumb.lineTo (t + hw, 1.0f);
    thumb.lineTo (t + hw, 0.25f * H);
    thumb.lineTo (t, tipY);
    thumb.closeSubPath();
    const auto thumbColour = colour (juce::Slider::thumbColourId);
    g.setColour (hovered ? thumbColour.brighter (0.5f) : thumbColour);
    g.fillPath (thumb);
    g.setColour (colour (juce::Slider::rotarySliderOutlineColourId));
    g.strokePath (thumb, juce::PathStrokeType (1.3f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    if (hovered)
    {
        g.setColour (colour (juce::Slider::textBoxHighlightColourId));
        // Centred on the component's edges, so half of each 2 pixel bar lies outside.
        line (g, 0.0f, 0.0f, 0.0f, H, 2.0f);
        line (g, W, 0.0f, W, H, 2.0f);
    }
}

void VxCLAF_PwHoriSlider::drawModTrack (juce::Graphics& g, juce::Rectangle<float> slotArea, double depth, bool bipolar,
                                        juce::Colour colour, float thumb, float trackX, float trackWidth,
                                        float componentWidth)
{
    ModTrackDrawing { thumb, trackX, trackWidth, componentWidth }
        .draw (g, slotArea.getY(), slotArea.getHeight(), depth, bipolar, colour, false, true);
}
