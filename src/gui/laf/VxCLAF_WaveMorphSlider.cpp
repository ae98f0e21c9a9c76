/*
 * Paints a horizontal slider in layers. drawLinearSlider() only adds the hover state and hands
 * over to drawSlider(), which strokes the centre tick, both icons and the track; a disabled slider
 * ends there, apart from its hover edges. An enabled one goes on with the modulation bars, whose
 * values are read from the slider through ModTrackDrawing, and then the thumb. Track and thumb
 * follow the layout rectangle passed in, while icons, bar slots and hover edges are placed from
 * the component's full size.
 */
#include "gui/laf/VxCLAF_WaveMorphSlider.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/ModTrackDrawing.h"

namespace
{
juce::PathStrokeType flatStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
}

void line (juce::Graphics& g, float x0, float y0, float x1, float y1, float thickness)
{
    juce::Path p;
    p.startNewSubPath (x0, y0);
    p.lineTo (x1, y1);
    g.strokePath (p, flatStroke (thickness));
}
} // namespace

VxCLAF_WaveMorphSlider::VxCLAF_WaveMorphSlider()
{
    // Both icons are open lines in a 100 x 100 design space, meant to be stroked and not filled;
    // drawSlider() scales them to the current size.
    sawIcon.startNewSubPath (0.0f, 100.0f);
    sawIcon.lineTo (100.0f, 0.0f);
    sawIcon.lineTo (100.0f, 100.0f);

    squareIcon.startNewSubPath (0.0f, 50.0f);
    squareIcon.lineTo (0.0f, 0.0f);
    squareIcon.lineTo (50.0f, 0.0f);
    squareIcon.lineTo (50.0f, 100.0f);
    squareIcon.lineTo (100.0f, 100.0f);
    squareIcon.lineTo (100.0f, 50.0f);
}

VxCLAF_WaveMorphSlider::~VxCLAF_WaveMorphSlider() = default;

void VxCLAF_WaveMorphSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                               float, float, const juce::Slider::SliderStyle, juce::Slider& slider)
{
    drawSlider (g, (float) x, (float) y, (float) width, (float) height, sliderPos, slider,
                slider.isMouseOverOrDragging());
}

void VxCLAF_WaveMorphSlider::drawSlider (juce::Graphics& g, float x, float y, float width, float height,
                                         float sliderPos, juce::Slider& slider, bool hovered)
{
    const float W = (float) slider.getWidth(), H = (float) slider.getHeight();
    const float cy = y + height / 2.0f;
    const auto colour = [&slider] (int id) { return slider.findColour (id); };

    juce::Path track;
    track.startNewSubPath (x, cy);
    track.lineTo (x + width, cy);

    g.setColour (colour (juce::Slider::trackColourId).withAlpha ((juce::uint8) 0xCC));
    line (g, W / 2.0f, H / 2.0f, W / 2.0f, 0.85f * H, 1.0f);

    const float r = (float) getSliderThumbRadius (slider);
    const float hw = 0.65f * r;
    juce::Path thumb;
    // With H = 40, cy = 20 and r = 8 the tip is at y = 19 and the sides run from y = 10 up to y =
    // 1, each 5.2 px from sliderPos. The outline is only built here; it is filled after the
    // modulation bars so that they cannot cover it.
    thumb.startNewSubPath (sliderPos, cy - 1.0f);
    thumb.lineTo (sliderPos - hw, 0.25f * H);
    thumb.lineTo (sliderPos - hw, 1.0f);
    thumb.lineTo (sliderPos + hw, 1.0f);
    thumb.lineTo (sliderPos + hw, 0.25f * H);
    thumb.lineTo (sliderPos, cy - 1.0f);
    thumb.closeSubPath();

    // Icons are fitted from the constructor's paths at every paint, so a
    // zero-sized paint cannot collapse them for later ones.
    const float rowTop = 0.7f * H, rowHeight = 0.3f * H - 1.0f;
    g.setColour (colour (juce::Slider::textBoxTextColourId));
    // The first entry spells out its pair type because the list's element type is deduced from it;
    // the second, a bare braced entry, could not supply one.
    for (auto [icon, left] : { std::pair<const juce::Path*, float> { &sawIcon, 0.0f }, { &squareIcon, 0.8f * W } })
    {
        const auto fitted = ControlIconPaths::fittedInto (*icon, { left, rowTop, 0.2f * W, rowHeight });
        if (! fitted.isEmpty())
            g.strokePath (fitted, flatStroke (1.5f));
    }

    g.setColour (colour (juce::Slider::trackColourId));
    if (slider.getName() == "width")
        line (g, W / 2.0f, 0.55f * H, W / 2.0f, 0.81f * H, 1.2f);
    g.strokePath (track, juce::PathStrokeType (juce::jmax (0.05f * height, 2.0f), juce::PathStrokeType::curved,
                                               juce::PathStrokeType::rounded));

    if (! slider.isEnabled())
    {
        if (hovered)
        {
            g.setColour (colour (juce::Slider::textBoxOutlineColourId));
            line (g, 0.0f, 0.0f, 0.0f, H, 2.0f);
            line (g, W, 0.0f, W, H, 2.0f);
        }
        return;
    }

    // Two bars share a height S of 0.312 H, each taking 47 % with a 6 % gap between them. With H =
    // 40, S is 12.48: the first slot starts at y = 3.2, the second near 9.8, and both are about
    // 5.9 high.
    const float S = 1.2f * 0.26f * H;
    const float top = 0.08f * H;
    const juce::Rectangle<float> slots[] = { { 0.0f, top, W, 0.47f * S }, { 0.0f, top + 0.53f * S, W, 0.47f * S } };
    for (int n = 1; n <= 2; ++n)
    {
        // Slots are numbered from 1 but stored from 0. A slot of zero depth stays blank and the
        // other keeps its place.
        const double depth = ModTrackDrawing::depthOf (slider, n);
        if (depth != 0.0)
            drawModTrack (g, slots[n - 1], depth, ModTrackDrawing::bipolarOf (slider, n),
                          ModTrackDrawing::colourOf (slider, n), sliderPos, x, width, W);
    }

    g.setColour (colour (juce::Slider::thumbColourId));
    g.fillPath (thumb);
    g.setColour (colour (juce::Slider::textBoxOutlineColourId));
    g.strokePath (thumb, flatStroke (1.5f));

    if (hovered)
    {
        // These edges use the outline colour still set from the thumb's stroke, so a setColour()
        // call in between would change them too.
        line (g, 0.0f, 0.0f, 0.0f, H, 2.0f);
        line (g, W, 0.0f, W, H, 2.0f);
    }
}

void VxCLAF_WaveMorphSlider::drawModTrack (juce::Graphics& g, juce::Rectangle<float> slotArea, double depth,
                                           bool bipolar, juce::Colour colour, float thumb, float trackX,
                                           float trackWidth, float componentWidth)
{
    // Only the slot's y and height are passed on; the horizontal geometry comes from the thumb,
    // track and component values.
    ModTrackDrawing { thumb, trackX, trackWidth, componentWidth }
        .draw (g, slotArea.getY(), slotArea.getHeight(), depth, bipolar, colour, true, false);
}
