/*
 * Paints a slider as a modulation amount knob, choosing one of three faces on each call. The
 * "indicator" property is tested first and ends the paint early; otherwise "modsrc" and the
 * enabled state decide between the add icon and the depth ring with the source name. A hover frame
 * goes on top of either of those two. The icon path is built once in the constructor, and each
 * paint scales a copy of it.
 */
#include "gui/laf/VxCLAF_ModKnob.h"

#include "gui/laf/VxStyleProperties.h"

#include <cmath>

VxCLAF_ModKnob::VxCLAF_ModKnob() : addSourceIcon (makeAddSourceIcon()) {}
VxCLAF_ModKnob::~VxCLAF_ModKnob() = default;

juce::Path VxCLAF_ModKnob::makeAddSourceIcon()
{
    juce::Path p;
    // With non-zero winding the plus is a hole only because its outline runs opposite to the
    // circle's, so the two cancel to 0 inside it. Reversing either outline alone would fill the
    // plus in.
    p.setUsingNonZeroWinding (true);

    // Circle of radius 768: twelve quadratic segments, clockwise on screen.
    const float c = 768.0f, r = 768.0f;
    const float step = juce::MathConstants<float>::twoPi / 12.0f;
    // The control point of each segment lies where the tangents at its two ends meet, a little
    // outside the circle: 768 / cos (15 degrees) is about 795.
    const float control = r / std::cos (step * 0.5f);
    p.startNewSubPath (c + r, c);
    for (int i = 1; i <= 12; ++i)
    {
        // Each segment ends at a and bends towards mid, half a step earlier: the first ends at 30
        // degrees with its control point at 15.
        const float a = step * (float) i;
        const float mid = a - step * 0.5f;
        p.quadraticTo (c + control * std::cos (mid), c + control * std::sin (mid), c + r * std::cos (a),
                       c + r * std::sin (a));
    }
    p.closeSubPath();

    // Plus, counter-clockwise on screen so that it is a hole: arms 320..1216,
    // bars 640..896, arm ends rounded with radius 64.
    const float lo = 320.0f, hi = 1216.0f, a0 = 640.0f, a1 = 896.0f, k = 64.0f;
    // Starts on the right arm's outer edge, just below its top corner; closeSubPath later draws
    // the rest of that edge, from y 832 up to 704.
    p.startNewSubPath (hi, a0 + k);
    p.quadraticTo (hi, a0, hi - k, a0); // right arm, top corner
    p.lineTo (a1, a0);
    p.lineTo (a1, lo + k);
    p.quadraticTo (a1, lo, a1 - k, lo); // top arm
    p.lineTo (a0 + k, lo);
    p.quadraticTo (a0, lo, a0, lo + k);
    p.lineTo (a0, a0);
    p.lineTo (lo + k, a0);
    p.quadraticTo (lo, a0, lo, a0 + k); // left arm
    p.lineTo (lo, a1 - k);
    p.quadraticTo (lo, a1, lo + k, a1);
    p.lineTo (a0, a1);
    p.lineTo (a0, hi - k);
    p.quadraticTo (a0, hi, a0 + k, hi); // bottom arm
    p.lineTo (a1 - k, hi);
    p.quadraticTo (a1, hi, a1, hi - k);
    p.lineTo (a1, a1);
    p.lineTo (hi - k, a1);
    p.quadraticTo (hi, a1, hi, a1 - k); // right arm, bottom corner
    p.closeSubPath();
    return p;
}

void VxCLAF_ModKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float startAngle, float endAngle, juce::Slider& slider)
{
    const float w = (float) slider.getWidth();
    const float h = (float) slider.getHeight();
    const bool indicator = VxStyleProperties::readFlag (slider, "indicator") > 0;
    const bool enabled = slider.isEnabled();

    // The face is the largest centred square: a 60 x 40 slider gives size 40, left 10, top 0,
    // margin 2 and an inner square of 36.
    const float size = juce::jmin (w, h);
    const float left = w / 2.0f - size / 2.0f;
    const float top = h / 2.0f - size / 2.0f;
    const float m = juce::jmax (0.05f * size, 1.0f);
    const float inner = juce::jmax (size - 2.0f * m, 0.0f);
    const juce::Rectangle<float> innerSquare (left + m, top + m, inner, inner);
    const juce::Rectangle<float> iconSquare (left + m + 1.0f, top + m + 1.0f, juce::jmax (inner - 2.0f, 0.0f),
                                             juce::jmax (inner - 2.0f, 0.0f));

    const auto source = VxStyleProperties::readText (slider, "modsrc", "-");
    // A missing "modsrc" reads as "-", so a slider without the property counts as having no
    // source.
    const bool active = source != "-" && enabled;
    const float R = 0.49f * size;
    // The ring's centre comes from the passed rectangle, while the discs use the slider's own
    // size; the two centres agree when that rectangle spans the whole slider.
    const float sx = (float) x + (float) width / 2.0f;
    const float sy = (float) y + (float) height / 2.0f;
    const float k = juce::jmax (0.08f * (float) width, 1.0f);

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    if (indicator)
    {
        g.setColour (juce::Colour (0xff000000));
        g.fillEllipse (innerSquare);
        g.setColour (slider.findColour (juce::Slider::textBoxTextColourId).brighter (0.3f).withAlpha (0.8f));
        g.fillEllipse (iconSquare);
        // Leaves before the hover code, so the lit dot has no frame under the pointer.
        return;
    }

    // Signed angle from the middle position, in radians. With a range of -2.5 to 2.5 and sliderPos
    // 0.75 it is 5 * 0.25 = 1.25; at 0.5 it is 0.
    const float offset = (endAngle - startAngle) * (sliderPos - 0.5f);
    const bool hovered = slider.isMouseOverOrDragging() && enabled;

    if (! active)
    {
        // Works on a copy because applyTransform changes the path in place; scaling the member
        // would alter the icon for later paints.
        auto icon = addSourceIcon;
        if (! iconSquare.isEmpty())
        {
            icon.applyTransform (icon.getTransformToScaleToFit (iconSquare, true, juce::Justification::centred));
            auto colour = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
            if (enabled)
            {
                g.setColour (colour);
                g.fillPath (icon);
            }
            else
            {
                g.setColour (colour.darker (0.1f));
                g.strokePath (icon, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
            }
        }
    }
    else
    {
        g.setColour (slider.findColour (juce::Slider::textBoxBackgroundColourId));
        g.fillEllipse (innerSquare);

        const auto segmentColour = slider.findColour (juce::Slider::trackColourId).brighter (0.05f).withAlpha (0.9f).brighter (0.3f);
        const juce::Rectangle<float> box (sx - 0.77f * R, sy - 0.77f * R, 1.54f * R, 1.54f * R);
        juce::Path segment;
        if (VxStyleProperties::readFlag (slider, "polindex") == 0)
        {
            // The ring starts 0.1 radians off 12 o'clock, on the side the value lies. At exactly
            // 0.5 neither branch runs and no segment is added. The 0.83 is the inner radius as a
            // share of the outer one, which leaves a thin ring.
            if (sliderPos < 0.5f)
                segment.addPieSegment (box, -0.1f, offset, 0.83f);
            else if (sliderPos > 0.5f)
                segment.addPieSegment (box, 0.1f, offset, 0.83f);
        }
        else
        {
            // Spreads equally to both sides of 12 o'clock: an offset of 1.25 gives an arc from -1
            // to 1 radian.
            segment.addPieSegment (box, -0.8f * offset, 0.8f * offset, 0.83f);
            // The arc looks the same for either sign, so a negative value is mirrored to the
            // bottom of the knob. Flipping by 2 * sy maps y to 2 * sy - y, which keeps the centre
            // in place.
            if (slider.getValue() < 0.0)
                segment.applyTransform (juce::AffineTransform::verticalFlip (2.0f * sy));
        }
        segment.closeSubPath();
        g.setColour (segmentColour);
        g.fillPath (segment);

        // A quarter of the width, cut to whole pixels, is the text inset on all four sides: a 41 x
        // 41 slider gives 10 and a text box of 21 x 21.
        const int q = (int) (0.25f * w);
        drawFittedText (g, source, "Numb",
                        juce::Rectangle<float> ((float) q, (float) q, (float) juce::jmax (0, slider.getWidth() - 2 * q),
                                                (float) juce::jmax (0, slider.getHeight() - 2 * q)),
                        (float) VxStyleProperties::readNumber (slider, "fontsize", 1.2),
                        slider.findColour (juce::Slider::textBoxTextColourId), juce::Justification::centred);
    }

    if (hovered)
    {
        auto frame = indicators->get (1);
        frame.applyTransform (frame.getTransformToScaleToFit (juce::Rectangle<float> (0.0f, 0.0f, w, h), true,
                                                             juce::Justification::centred));
        g.setColour (slider.findColour (juce::Slider::textBoxOutlineColourId).darker (0.5f));
        g.strokePath (frame, juce::PathStrokeType (k, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}
