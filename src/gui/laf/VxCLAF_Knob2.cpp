/*
 * Paints a rotary knob whose look depends on the slider's name, state and style properties.
 * drawRotarySlider works out the centre and radius, then paints from back to front: centre tick,
 * two tracks, modulation rings, face, cap, pointer, hover frame, caption and end marks. The order
 * matters because the opaque face covers the inner parts of what came before. The slider name acts
 * as a key that selects the caption, the end marks and some exceptions, so renaming a slider
 * changes its drawing.
 */
#include "gui/laf/VxCLAF_Knob2.h"

#include "gui/laf/ModRingGeometry.h"
#include "gui/laf/VxStyleProperties.h"

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
const juce::Colour faceRing (0xff2d2d1f);
const juce::Colour pointerFill (0xffeaeae1);

// Sweeps 270 degrees clockwise, from lower left over the top to lower right. The modulation rings
// below get the same two limits and must keep matching them.
void strokeArc (juce::Graphics& g, float cx, float cy, float r, float thickness, juce::Colour colour)
{
    juce::Path arc;
    arc.addCentredArc (cx, cy, r, r, 0.0f, 1.25f * pi, 2.75f * pi, true);
    g.setColour (colour);
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace

VxCLAF_Knob2::VxCLAF_Knob2() = default;
VxCLAF_Knob2::~VxCLAF_Knob2() = default;

// Exact, case-sensitive matches; any other name is shown unchanged.
juce::String VxCLAF_Knob2::captionFor (const juce::String& name)
{
    if (name == "AmpVol")
        return "Vol";
    if (name == "Gain_bi")
        return "Gain";
    if (name == "Freq_bi")
        return "Freq";
    if (name == "CTone")
        return "Tone";
    return name;
}

void VxCLAF_Knob2::drawRotarySlider (juce::Graphics& g, int, int, int width, int, float sliderPos,
                                     float startAngle, float endAngle, juce::Slider& slider)
{
    const float w = (float) slider.getWidth();
    const float h = (float) slider.getHeight();
    const auto name = slider.getName();

    const bool centred = VxStyleProperties::readFlag (slider, "iscenter") != 0;
    // The knob is centred across the width and pushed down a little when the slider is at least as
    // tall as it is wide. For 60 by 80: s 56, R 26.6, off 3.2, centre (30, 31.8).
    const float s = juce::jmax (juce::jmin (w, h) - 4.0f, 0.0f);
    const float R = 0.475f * s;
    const float off = h >= w ? 0.04f * h : 0.0f;
    const float cx = 2.0f + juce::jmax (w - 4.0f, 0.0f) / 2.0f;
    const float cy = 2.0f + off + R;
    const float thinStroke = juce::jmax ((float) width * 0.03f, 1.0f);
    const float thickStroke = juce::jmax ((float) width * 0.043f, 1.0f);
    const float valueAngle = startAngle + sliderPos * (endAngle - startAngle);
    const bool enabled = slider.isEnabled();
    const bool hovered = slider.isMouseOverOrDragging() && enabled;
    const bool active = enabled && name != "----";

    if (centred)
    {
        g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
        g.fillRect (w / 2.0f - 0.5f, 0.5f, 1.0f, (float) (int) (0.3f * h));
    }

    strokeArc (g, cx, cy, 0.65f * R, 3.5f, slider.findColour (juce::Slider::backgroundColourId).darker (0.35f));
    strokeArc (g, cx, cy, R, 1.0f, slider.findColour (juce::Slider::rotarySliderOutlineColourId));

    if (active)
    {
        // Property keys count slots from 1, the array from 0.
        double depth[3];
        for (int i = 0; i < 3; ++i)
            depth[i] = VxStyleProperties::readNumber (slider, VxStyleProperties::modDepthKey (i + 1), 0.0);

        // The three-ring layout needs both the flag and a non-zero third depth. Without the flag a
        // third depth is still drawn, but radiusFactor is then told that the layout is not the
        // three-ring one.
        ModRingGeometry rings { cx, cy, R, valueAngle, 1.25f * pi, 2.75f * pi,
                                VxStyleProperties::readFlag (slider, "isThreeMod") == 1 && depth[2] != 0.0,
                                thinStroke, thickStroke };
        for (int i = 1; i <= 3; ++i)
            if (depth[i - 1] != 0.0)
                rings.drawModRing (g, depth[i - 1], VxStyleProperties::readFlag (slider, VxStyleProperties::polarityKey (i)),
                                   ModRingGeometry::radiusFactor (i, rings.threeRings),
                                   VxStyleProperties::readColour (slider, VxStyleProperties::modTrackColourKey (i), "0xff202020"));
    }

    // Not const on purpose of the code below: an active knob shrinks it to the cap radius, and the
    // caption position is derived from whichever value is left.
    float faceR = 0.62f * R;
    g.setColour (active ? faceRing : slider.findColour (juce::Slider::backgroundColourId).darker (0.6f));
    g.fillEllipse (cx - faceR, cy - faceR, 2.0f * faceR, 2.0f * faceR);

    if (active)
    {
        // The cap reaches 0.527 R, so a rim of the 0.62 R face stays visible around it.
        faceR *= 0.85f;
        const auto thumb = slider.findColour (juce::Slider::thumbColourId);
        g.setGradientFill (juce::ColourGradient (thumb.brighter (0.15f), cx, cy - faceR, thumb.darker (0.55f), cx,
                                                 cy + faceR, false));
        g.fillEllipse (cx - faceR, cy - faceR, 2.0f * faceR, 2.0f * faceR);

        juce::Path pointer;
        // Drawn upright around the origin and only then rotated and moved. Its tip at 0.57 R
        // passes the cap's edge but stays on the face.
        pointer.addRoundedRectangle (-0.115f * R, -0.57f * R, 0.23f * R, 0.53f * R, 2.0f);
        pointer.applyTransform (juce::AffineTransform::rotation (valueAngle).translated (cx, cy));
        g.setColour (pointerFill);
        g.fillPath (pointer);
        g.setColour (faceRing);
        g.strokePath (pointer, juce::PathStrokeType (1.0f));

        if (hovered && name != "Type")
        {
            // A copy, since auto drops any reference, so the transform leaves the stored path
            // untouched. The frame is stretched to the slider without keeping its proportions.
            auto frame = indicators.get (0);
            frame.applyTransform (frame.getTransformToScaleToFit (
                juce::Rectangle<float> (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f)), false));
            g.setColour (slider.findColour (juce::Slider::textBoxTextColourId).darker (0.5f));
            g.strokePath (frame, juce::PathStrokeType (1.0f));
        }
    }

    // Caption under the face.
    const float F = 0.89f * (cy + faceR);
    // F is a little above the bottom of the face, and the caption starts halfway between it and
    // the lower edge. At 60 by 80 an active knob has faceR 14.0, F 40.8 and captionY 60; an
    // inactive one has 16.5, 43.0 and 61.
    const int captionY = (int) (F + (float) (int) ((h - F) * 0.5f)) + 1;
    const int ih = slider.getHeight();
    const int captionH = juce::jmax (0, ih - (int) (0.04f * h) - (int) (0.8f * h));
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);
    // The dashes of an inactive knob sit on the pixel grid (they are thinner than a pixel).
    drawFittedText (g, active ? captionFor (name) : juce::String ("----"),
                    VxStyleProperties::readText (slider, "fontface", "Medium"),
                    juce::Rectangle<float> (0.0f, (float) captionY, w, (float) captionH),
                    (float) VxStyleProperties::readNumber (slider, "fontsize", 0.99) * 1.1f,
                    textColour.withAlpha (active ? 1.0f : 0.7f), juce::Justification::centredBottom, ! active);

    // This compares the slider name, not the caption: "CTone" is captioned "Tone" yet gets no
    // marks, while a slider named "Tone" gets "LP" and "HP".
    if (! (centred && active) || name == "Osc2/Ring Mix" || name == "CTone")
        return;

    const int m = (int) (0.05f * w);
    const int iw = slider.getWidth();
    juce::Rectangle<float> band;
    if (name == "PW")
    {
        band = { (float) m, (float) (int) (0.73f * h), (float) juce::jmax (0, iw - 2 * m),
                 (float) juce::jmax (0, (int) (0.9f * h) - (int) (0.73f * h)) };
    }
    else
    {
        // The band's height on the knob follows the width and radius: at 60 by 80, T is 56 - 9.6 =
        // 46.4, which puts the band at y 45 with a height of 10.
        const float T = juce::jmax (0.0f, juce::jmax (w - 4.0f, 0.0f) - 0.36f * R);
        band = { (float) m, (float) (int) (0.98f * T), (float) juce::jmax (0, iw - 2 * m),
                 (float) juce::jmax (0, (int) (0.225f * T)) };
    }

    // The factor scales the font, so longer marks get a smaller one to fit side by side in the
    // same band.
    float factor = 1.4f;
    juce::String left ("-"), right ("+");
    if (name == "Pan")
        factor = 0.95f, left = "L", right = "R";
    else if (name == "PW")
        factor = 0.9f, left = "10", right = "90";
    else if (name == "Offset")
        factor = 0.55f, left = "0.7", right = "1.3";
    else if (name == "Tone")
        factor = 0.8f, left = "LP", right = "HP";

    const auto labelColour = textColour.withAlpha (0.9f);
    // The small end marks sit on the pixel grid (their strokes are thinner than a pixel).
    drawFittedText (g, left, "SemiBold", band, factor, labelColour, juce::Justification::left, true);
    drawFittedText (g, right, "SemiBold", band, factor, labelColour, juce::Justification::right, true);
}
