/*
 * Draws a flat horizontal slider from two primitives, a line stroke and an outlined circle.
 * drawDecay layers them over a filled background: the groove for the whole range, then the track
 * up to the value, then the thumb, so the order of calls decides what covers what. A disabled
 * slider stops after the groove and shows no value.
 */
#include "gui/laf/PlainSliderDrawing.h"

void PlainSliderDrawing::stroke (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float thickness,
                                 juce::PathStrokeType::JointStyle joint, juce::PathStrokeType::EndCapStyle cap,
                                 juce::Colour colour)
{
    // Written as a negation so that a NaN thickness is turned away along with zero and negatives.
    if (! (thickness > 0.0f))
        return;
    juce::Path p;
    p.startNewSubPath (from);
    p.lineTo (to);
    g.setColour (colour);
    g.strokePath (p, juce::PathStrokeType (thickness, joint, cap));
}

void PlainSliderDrawing::thumb (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour fill,
                                juce::Colour outline, float outlineWidth)
{
    if (! (diameter > 0.0f))
        return;
    const auto r = juce::Rectangle<float> (diameter, diameter).withCentre (centre);
    g.setColour (fill);
    g.fillEllipse (r);
    g.setColour (outline);
    g.drawEllipse (r, outlineWidth);
}

void PlainSliderDrawing::drawDecay (juce::Graphics& g, float x, float y, float width, float height, float sliderPos,
                                    juce::Slider& slider, bool hovered)
{
    const float W = (float) slider.getWidth(), H = (float) slider.getHeight();
    const float cy = y + height / 2.0f;
    const bool enabled = slider.isEnabled();
    const auto bg = slider.findColour (juce::Slider::backgroundColourId);
    const auto thumbColour = slider.findColour (juce::Slider::thumbColourId);

    g.fillAll (bg);
    g.setColour (bg.darker (0.2f));
    // The corner radius of 1 lets the undarkened fill show at the corners.
    g.fillRoundedRectangle (0.0f, 0.0f, W, H, 1.0f);
    stroke (g, { x, height / 2.0f }, { x + width, height / 2.0f }, 0.25f * height, juce::PathStrokeType::curved,
            juce::PathStrokeType::square, slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    if (! enabled)
        return;

    // Holds the thumb off the ends: with W = 200, t stays within 14 to 186.
    const float t = juce::jlimit (0.07f * W, 0.93f * W, sliderPos);
    if (hovered)
    {
        g.setColour (thumbColour);
        g.drawRoundedRectangle (0.0f, 0.0f, W, H, 1.0f, 1.0f);
    }
    // At height 20 the groove is 5 thick and the track 3.6, which leaves a rim of groove; the
    // floor of 1 keeps the track visible on low sliders.
    stroke (g, { x, height / 2.0f }, { t, cy }, juce::jmax (0.25f * height - 1.4f, 1.0f), juce::PathStrokeType::curved,
            juce::PathStrokeType::square, slider.findColour (juce::Slider::trackColourId).withAlpha ((juce::uint8) 0xB2));
    thumb (g, { t, cy }, 0.425f * height, hovered ? thumbColour.brighter (0.5f) : thumbColour,
           juce::Colour (0x90292929), 1.0f);
}
