/*
 * Paints a small rotary knob from back to front: background, optional centre mark, track and ring,
 * disc, face and pointer, then the texts. Sizes come from the slider's own bounds, and look
 * settings from its properties on each paint. One text area is shared: the value, if shown, cuts
 * off its lower half before the caption is drawn in what remains.
 */
#include "gui/laf/VxCLAF_MidiFxKnob.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_MidiFxKnob::VxCLAF_MidiFxKnob() = default;

namespace
{
juce::PathStrokeType stroke (float thickness)
{
    // Butt ends stop the arcs exactly at their end angles.
    return { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
}
} // namespace

void VxCLAF_MidiFxKnob::drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPos,
                                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const int w = slider.getWidth();
    const int h = slider.getHeight();
    const int s = juce::jmin (w, h);
    // Leaves a margin of 2 pixels on each side of the square; a slider of 4 pixels or less gets R
    // = 0 and no knob.
    const int inner = juce::jmax (0, s - 4);
    const float R = (float) inner / 2.0f;
    // Integer division keeps the centre on a whole pixel: for s = 45, inner is 41, R is 20.5 and
    // the centre is 22.
    const float cx = (float) (2 + inner / 2);
    const float cy = cx;

    const bool centerFlag = VxStyleProperties::readFlag (slider, "centerFlag", 0) == 1;
    const bool valueFlag = VxStyleProperties::readFlag (slider, "valDispFlag", 0) == 1;
    const double textY = VxStyleProperties::readNumber (slider, "textyfactor", 1.0);
    const auto trackColour = VxStyleProperties::readColour (slider, "thumboutlinecolor", "0xff383838");
    const double captionSize = VxStyleProperties::readNumber (slider, "fontsize", 0.58);
    const double valueSize = VxStyleProperties::readNumber (slider, "fontsize2", 0.58);

    const int bottom = (int) (0.98 * h);
    // For a 40 x 60 slider with a factor of 1, the text runs from y 40 to 58. A larger factor can
    // push the start past the bottom, which gives an empty area instead of a negative height.
    const int textTop = juce::jmin (bottom, (int) (s * textY));
    juce::Rectangle<float> textArea (0.0f, (float) textTop, (float) s, (float) juce::jmax (0, bottom - (int) (s * textY)));

    // The pointer uses the slider's rotary angles while the arcs use the two factors, so both must
    // agree for the pointer to stay within the track. With 1.25 pi to 2.75 pi, position 0.5 gives
    // 2 pi, straight up.
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const float arcStart = (float) (juce::MathConstants<double>::pi * arcStartFactor);
    const float arcEnd = (float) (juce::MathConstants<double>::pi * arcEndFactor);
    // Inactive knobs keep the track, ring and a greyer disc, but lose the face and pointer and
    // show dashes for their texts.
    const bool active = slider.isEnabled() && slider.getName() != "----";
    const bool hovered = slider.isMouseOverOrDragging() && slider.isEnabled();
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId, false);

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId, false));

    if (centerFlag)
    {
        // Drawn before the knob, which then covers the part they share.
        g.setColour (textColour.withAlpha ((juce::uint8) 128));
        g.drawLine ((float) w / 2.0f, 0.0f, (float) w / 2.0f, 0.3f * (float) h, 1.0f);
    }

    if (R > 0.0f)
    {
        juce::Path track;
        track.addCentredArc (cx, cy, 0.75f * R, 0.75f * R, 0.0f, arcStart, arcEnd, true);
        g.setColour (trackColour);
        g.strokePath (track, stroke (3.0f));

        juce::Path ring;
        ring.addCentredArc (cx, cy, 0.95f * R, 0.95f * R, 0.0f, arcStart, arcEnd, true);
        g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId, false));
        g.strokePath (ring, stroke (1.0f));

        g.setColour (juce::Colour (active ? 0xff2d2d1fu : 0xff454545u));
        g.fillEllipse (cx - 0.7f * R, cy - 0.7f * R, 1.4f * R, 1.4f * R);

        if (active)
        {
            const float r2 = 0.595f * R;
            const auto thumb = slider.findColour (juce::Slider::thumbColourId, false);
            g.setGradientFill (juce::ColourGradient (thumb.brighter (0.15f), cx, cy - r2, thumb.darker (0.55f), cx,
                                                     cy + r2, false));
            g.fillEllipse (cx - r2, cy - r2, 2.0f * r2, 2.0f * r2);

            juce::Path pointer;
            // Built around the origin pointing up, so it must be rotated before it is moved to the
            // centre. At R = 20 it reaches from 1.6 to 12.6 above the centre and is 5.2 wide.
            pointer.addRoundedRectangle (-0.13f * R, -0.63f * R, 0.26f * R, 0.55f * R, 2.0f);
            pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (cx, cy));
            g.setColour (juce::Colour (0xffeaeae1));
            g.fillPath (pointer);
            g.setColour (juce::Colour (0xff2d2d1f));
            g.strokePath (pointer, stroke (1.0f));
        }
    }

    if (valueFlag)
    {
        // This shrinks textArea itself, so it must come before the caption: an 18 high area
        // becomes 9 for the value and 9 for the caption.
        const auto valueArea = textArea.removeFromBottom ((float) (int) (0.5f * textArea.getHeight()));
        const auto font = makeFont ("Medium", 1.0f).withPointHeight ((float) valueSize * valueArea.getHeight());
        const auto text = active ? slider.getTextFromValue (slider.getValue()) : juce::String ("----");
        fillFittedText (g, text, font, valueArea, juce::Justification::centred, 0.3f,
                        textColour.withAlpha ((juce::uint8) 178));
    }

    {
        const auto font = makeFont ("Medium", 1.0f).withPointHeight ((float) captionSize * textArea.getHeight());
        fillFittedText (g, active ? slider.getName() : juce::String ("----"), font, textArea,
                        juce::Justification::centred, 0.5f, textColour);
    }

    // The end marks are hidden while the slider is hovered or dragged.
    if (centerFlag && active && ! hovered)
    {
        // For a 44 pixel square, inner is 40 and R is 20, so d = 40 - 2 * 3 = 34; the strip starts
        // at 28 and is 34 + 3 - 28 = 9 high.
        const float d = (float) juce::jmax (0, inner - 2 * (int) (0.18f * R));
        const int top = (int) (0.85f * d);
        const juce::Rectangle<float> strip (0.0f, (float) top, (float) w,
                                            (float) juce::jmax (0, (int) d + (int) (0.1f * d) - top));
        const auto font = makeFont ("Medium", 1.0f).withPointHeight (1.1f * strip.getHeight());
        const auto colour = textColour.withAlpha ((juce::uint8) 178);
        fillFittedText (g, "-", font, strip, juce::Justification::centredLeft, 0.5f, colour, true);
        fillFittedText (g, "+", font, strip, juce::Justification::centredRight, 0.5f, colour, true);
    }
}
