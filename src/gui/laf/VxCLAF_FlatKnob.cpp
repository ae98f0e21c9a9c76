/*
 * Draws a rotary knob with its caption from the slider's state and properties. drawRotarySlider
 * adds the hover state and hands over to drawKnob, which paints in layers: track, body and
 * pointer, value arc, then texts. Geometry is derived from the smaller side of the component, and
 * the text band lies below the dial. A centred knob splits track and value arc at the top and adds
 * a mark and signs.
 */
#include "gui/laf/VxCLAF_FlatKnob.h"

#include "gui/laf/VxStyleProperties.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

void drawText (juce::Graphics& g, const juce::String& text, const juce::String& face, float pointHeight,
               juce::Rectangle<float> box, juce::Justification just, juce::Colour colour)
{
    // Written as a negated comparison so that a NaN height is rejected too.
    if (text.isEmpty() || box.isEmpty() || ! (pointHeight > 0.0f))
        return;
    VxCLAF_Base::fillFittedText (g, text, VxCLAF_Base::makeFont (face, 1.0f).withPointHeight (pointHeight), box, just,
                                 0.5f, colour);
}
} // namespace

VxCLAF_FlatKnob::VxCLAF_FlatKnob() = default;
VxCLAF_FlatKnob::~VxCLAF_FlatKnob() = default;

void VxCLAF_FlatKnob::drawRotarySlider (juce::Graphics& g, int, int, int width, int, float sliderPos,
                                        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    drawKnob (g, width, sliderPos, rotaryStartAngle, rotaryEndAngle, slider, slider.isMouseOverOrDragging());
}

// Sizes come from the slider's own bounds; the width argument sets only the thickness of the arcs.
void VxCLAF_FlatKnob::drawKnob (juce::Graphics& g, int width, float sliderPos, float startAngle, float endAngle,
                                juce::Slider& slider, bool pointerOver)
{
    using P = VxStyleProperties;
    const int w = slider.getWidth(), h = slider.getHeight();
    const bool enabled = slider.isEnabled();
    const bool hovered = pointerOver && enabled;
    // A slider named "----" counts as unassigned and, like a disabled one, loses the value arc,
    // centre mark, hover fill and signs.
    const bool active = enabled && slider.getName() != "----";
    const bool centred = P::readFlag (slider, "centerFlag") == 1;
    const float valueAngle = startAngle + sliderPos * (endAngle - startAngle);
    const auto trackColour = slider.findColour (juce::Slider::trackColourId);
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);

    const int m = juce::jmin (w, h);
    const float R = (float) juce::jmax (m - 4, 0) / 2.0f;
    const float cx = R + 2.0f, cy = R + 2.0f;
    // With w = 40 and h = 60 the band runs from 40 to 58, so Ht is 18. A 50 px square gives a
    // start of 50 and a bottom of 49, so Ht is 0 and no caption appears.
    const int bandBottom = (int) (0.98 * h);
    const int bandStart = (int) ((double) m * P::readNumber (slider, "textyfactor", 1.0));
    const int top = juce::jmin (bandBottom, bandStart);
    const int Ht = juce::jmax (0, bandBottom - bandStart);
    const float sw = 0.108f * (float) width;
    const juce::PathStrokeType arcStroke (sw, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    if (centred)
    {
        // Angles run clockwise from the top, so the gap between the two arcs is 0.08 pi either
        // side of twelve o'clock.
        track.addCentredArc (cx, cy, 0.9f * R, 0.9f * R, 0.0f, 1.3f * pi, 1.92f * pi, true);
        track.addCentredArc (cx, cy, 0.9f * R, 0.9f * R, 0.0f, 2.08f * pi, 2.7f * pi, true);
        if (active)
        {
            juce::Path mark;
            mark.addTriangle (0.43f * (float) w, 0.01f * (float) h, 0.57f * (float) w, 0.01f * (float) h, cx, 0.05f * (float) h);
            // The mark takes the full track colour only at exactly 0.5.
            g.setColour (sliderPos == 0.5f ? trackColour : trackColour.darker (0.6f));
            g.fillPath (mark);
        }
    }
    else
    {
        // The track's angles are fixed, so the value arc lines up with it only when the slider's
        // rotary range is also 1.3 pi to 2.7 pi.
        track.addCentredArc (cx, cy, 0.9f * R, 0.9f * R, 0.0f, 1.3f * pi, 2.7f * pi, true);
    }
    juce::Path strokedTrack;
    arcStroke.createStrokedPath (strokedTrack, track);
    g.setColour (trackColour.withAlpha (0.2f));
    g.fillPath (strokedTrack);

    // The stroked outline is measured because it includes the line thickness. For a 40 px knob B
    // is about 36.7, and taking 8 px off each side leaves a body of about 20.7.
    const float B = strokedTrack.getBounds().getWidth();
    const float D = juce::jmax (0.0f, B - 2.0f * (float) juce::jmax ((int) (0.21 * w), 1));
    const juce::Rectangle<float> body (cx - D / 2.0f, cy - D / 2.0f, D, D);

    juce::Path pointer;
    // Built around the origin and turned before it is moved; the other order would swing it away
    // from the knob's centre.
    pointer.addRoundedRectangle (-0.12f * R, -0.33f * R, 0.24f * R, 0.65f * R, 4.0f);
    pointer.applyTransform (juce::AffineTransform::rotation (valueAngle).translated (cx, cy));

    if (hovered && active)
    {
        g.setColour (trackColour.withAlpha (0.7f));
        g.fillEllipse (body);
        g.setColour (slider.findColour (juce::Slider::backgroundColourId));
        g.fillPath (pointer);
    }
    g.setColour (trackColour.withAlpha (0.15f));
    g.drawEllipse (body, 1.0f);
    g.strokePath (pointer, juce::PathStrokeType (1.0f));

    if (active)
    {
        juce::Path arc;
        if (! centred)
        {
            arc.addCentredArc (cx, cy, 0.9f * R, 0.9f * R, 0.0f, startAngle, valueAngle, true);
        }
        else
        {
            // o is the angle from the middle position. Over a 1.4 pi range, 0.75 gives 0.35 pi and
            // an arc from 0.08 pi to there, while 0.55 gives 0.07 pi, which is still inside the
            // gap and draws nothing.
            const float o = (sliderPos - 0.5f) * (endAngle - startAngle);
            if (sliderPos < 0.5f && o < -0.08f * pi)
                arc.addCentredArc (cx, cy, 0.9f * R, 0.9f * R, 0.0f, -0.08f * pi, o, true);
            else if (sliderPos > 0.5f && o > 0.08f * pi)
                arc.addCentredArc (cx, cy, 0.9f * R, 0.9f * R, 0.0f, 0.08f * pi, o, true);
        }
        if (! arc.isEmpty())
        {
            juce::Path stroked;
            arcStroke.createStrokedPath (stroked, arc);
            g.setColour (trackColour);
            g.fillPath (stroked);
        }
    }

    const auto caption = active ? slider.getName() : juce::String ("----");
    juce::Rectangle<float> captionBox (0.0f, (float) top, (float) m, (float) Ht);
    if (P::readFlag (slider, "valDispFlag") == 1)
    {
        // The value takes the lower half, rounded down, and the caption keeps the rest: a 19 px
        // band splits into 10 above and 9 below.
        const int half = Ht / 2;
        const auto value = active ? slider.getTextFromValue (slider.getValue()) : juce::String ("----");
        drawText (g, value, "Medium", (float) half * (float) P::readNumber (slider, "fontsize2", 0.58),
                  { 0.0f, (float) (top + Ht - half), (float) m, (float) half }, juce::Justification::centred,
                  textColour.withAlpha (0.7f));
        captionBox.setHeight ((float) (Ht - half));
    }
    drawText (g, caption, "Medium", captionBox.getHeight() * (float) P::readNumber (slider, "fontsize", 0.58), captionBox,
              juce::Justification::centred, textColour);

    // The signs are shown only while the pointer is away.
    if (centred && active && ! hovered)
    {
        const int side = juce::jmax (m - 4, 0);
        // At m = 40, R is 18 and the inset 3, so W0 is 30. The sign box then starts at 25 and is 8
        // px high.
        const int W0 = juce::jmax (0, side + 2 * (int) std::trunc (-0.18f * R));
        const int boxTop = (int) (0.85 * W0);
        const juce::Rectangle<float> box (0.0f, (float) boxTop, (float) w,
                                          (float) juce::jmax (0, W0 + (int) (0.1 * W0) - boxTop));
        drawText (g, "-", "SemiBold", box.getHeight() * 1.1f, box, juce::Justification::centredLeft,
                  textColour.withAlpha (1.0f));
        drawText (g, "+", "SemiBold", box.getHeight() * 1.1f, box, juce::Justification::centredRight,
                  textColour.withAlpha (1.0f));
    }
}
