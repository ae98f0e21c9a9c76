/*
 * Draws a rotary knob in one pass from the slider's colours, name, size and "centerFlag" property.
 * JUCE calls drawRotarySlider, which adds the mouse state and hands over to drawKnob, where the
 * layout is worked out first in whole pixels and then painted from back to front: track, value
 * arc, pointer, hover frame, caption, end signs. Nothing is kept between calls except the gap
 * angles and the frame paths, so one instance can serve many sliders.
 */
#include "gui/laf/VxCLAF_FlatKnob2.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/VxStyleProperties.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
}

// Angles run clockwise from twelve o'clock, so 2 pi is the top. The gap leaves 0.03 pi free on
// either side of it for centred knobs.
VxCLAF_FlatKnob2::VxCLAF_FlatKnob2() : gapStart (1.97f * pi), gapEnd (2.03f * pi) {}
VxCLAF_FlatKnob2::~VxCLAF_FlatKnob2() = default;

void VxCLAF_FlatKnob2::drawRotarySlider (juce::Graphics& g, int, int, int width, int, float sliderPos,
                                         float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    drawKnob (g, width, sliderPos, rotaryStartAngle, rotaryEndAngle, slider, slider.isMouseOverOrDragging());
}

// Only the stroke thickness uses the width argument; the layout reads the slider's own size, so
// the clip area and the slider bounds should agree.
void VxCLAF_FlatKnob2::drawKnob (juce::Graphics& g, int width, float sliderPos, float startAngle, float endAngle,
                                 juce::Slider& slider, bool pointerOver)
{
    const int w = slider.getWidth(), h = slider.getHeight();
    const bool enabled = slider.isEnabled();
    const bool hovered = pointerOver && enabled;
    // The name "----" marks an unassigned knob: it keeps its track and caption but shows no arc,
    // pointer or hover frame, just like a disabled one.
    const bool active = enabled && slider.getName() != "----";
    const bool centred = VxStyleProperties::readFlag (slider, "centerFlag") == 1;
    const float valueAngle = startAngle + sliderPos * (endAngle - startAngle);
    const auto trackColour = slider.findColour (juce::Slider::trackColourId);
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);

    // The knob sits in a square of side mm at the left edge, below a small top margin. For a 60 by
    // 80 slider: top 2, hr 78, mm 60, S 56, R 28, centre (30, 32). The caption band then starts at
    // b = 60 + 2 - 5 = 57 and is 76 - 57 = 19 high.
    const int top = juce::jmin (h, (int) (0.03 * h));
    const int hr = h - top;
    const int mm = juce::jmin (hr, w);
    const int S = juce::jmax (mm - 4, 0);
    const float R = (float) S / 2.0f;
    const float cx = 2.0f + R, cy = (float) (top + 2) + R;
    const int b = mm + top - (int) (0.09 * mm);
    const int bandTop = juce::jmin ((int) (0.985 * hr), b);
    const int Ht = juce::jmax (0, (int) (0.985 * hr) - b);
    // The truncation works on a negative number and so rounds towards zero: S 56 gives 56 - 2 * 5
    // = 46. D only places the end signs below.
    const int D = juce::jmax (0, S + 2 * (int) std::trunc (-0.09f * (float) S));
    const int bodyTop = (int) cy - D / 2;
    const float sw = juce::jmax (0.068f * (float) width, 1.0f);
    const juce::PathStrokeType stroke (sw, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    juce::Path track;
    // The track has fixed ends, while valueAngle follows the slider's rotary range. The value arc
    // meets the track ends only if that range is also 1.2 pi to 2.8 pi.
    track.addCentredArc (cx, cy, 0.95f * R, 0.95f * R, 0.0f, 1.2f * pi, 2.8f * pi, true);
    g.setColour (trackColour.withAlpha (0.38f));
    g.strokePath (track, stroke);

    if (active)
    {
        juce::Path arc;
        // A plain knob fills from the left end. A centred one fills from the gap towards the
        // value, always in rising angle order, and stays empty from 0.48 to 0.52. Over a range of
        // 1.2 pi to 2.8 pi, 0.48 is 1.968 pi, just short of gapStart, so the arc grows from almost
        // nothing.
        if (! centred)
            arc.addCentredArc (cx, cy, 0.95f * R, 0.95f * R, 0.0f, 1.2f * pi, valueAngle, true);
        else if (sliderPos < 0.48f)
            arc.addCentredArc (cx, cy, 0.95f * R, 0.95f * R, 0.0f, valueAngle, gapStart, true);
        else if (sliderPos > 0.52f)
            arc.addCentredArc (cx, cy, 0.95f * R, 0.95f * R, 0.0f, gapEnd, valueAngle, true);
        if (! arc.isEmpty())
        {
            g.setColour (trackColour.brighter (0.1f));
            g.strokePath (arc, stroke);
        }

        juce::Path pointer;
        // Built pointing up around the origin, so the rotation must come before the move to the
        // centre; swapped, the bar would swing around the component's corner.
        pointer.addRoundedRectangle (-0.1f * R, -0.73f * R, 0.2f * R, 0.68f * R, 1.0f);
        pointer.applyTransform (juce::AffineTransform::rotation (valueAngle).translated (cx, cy));
        g.setColour (trackColour);
        g.fillPath (pointer);
    }

    if (hovered && active)
    {
        const auto frame = ControlIconPaths::fittedInto (
            indicators.get (0), { 0.5f, 0.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - 1, 0) });
        g.setColour (trackColour.withAlpha (0.8f));
        g.strokePath (frame, juce::PathStrokeType (1.1f));
    }

    drawFittedText (g, slider.getName(), "SemiBold", { 0.0f, (float) (bandTop + 1), (float) mm, (float) Ht }, 1.2f,
                    textColour, juce::Justification::centred);

    if (centred)
    {
        // A D below 7 gives a height of 0 and an empty box, which skips the signs and keeps a zero
        // font height out.
        const int lh = (int) (0.15 * D);
        const juce::Rectangle<int> box (0, bodyTop + D + (int) (0.01 * D), w, lh);
        if (! box.isEmpty())
        {
            g.setFont (makeFont ("SemiBold", 1.0f).withPointHeight ((float) lh * 2.9f));
            g.setColour (textColour.withAlpha (0.6f));
            g.drawFittedText ("-", box, juce::Justification::centredLeft, 1, 0.5f);
            g.drawFittedText ("+", box, juce::Justification::centredRight, 1, 0.5f);
        }
    }
}
