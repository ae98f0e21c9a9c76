/*
 * Paints a flat variant of the modulatable knob, with a filled background and a translucent face
 * in place of the gradient cap. Geometry, modulation rings and pointer follow the same proportions
 * as VxCLAF_Knob2, whose captionFor also supplies the captions. A slider named "Type" is special:
 * its caption is the current value turned into a filter mix by filterTypeText. Painting runs from
 * the background up to the end marks, and the slider's name and properties steer the choices.
 */
#include "gui/laf/VxCLAF_Knob2_flat.h"

#include "gui/laf/ModRingGeometry.h"
#include "gui/laf/VxCLAF_Knob2.h"
#include "gui/laf/VxStyleProperties.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// The lower bound keeps the font height positive when a very small slider leaves a caption or band
// of height 0.
juce::Font boldPointFont (const juce::String& face, float pointHeight)
{
    return VxCLAF_Base::makeFont (face, 1.0f).withPointHeight (juce::jmax (0.01f, pointHeight));
}
} // namespace

VxCLAF_Knob2_flat::VxCLAF_Knob2_flat() = default;
VxCLAF_Knob2_flat::~VxCLAF_Knob2_flat() = default;

// Maps 0 to 1 onto a mix with BP in the middle: 0 gives "LP 100|BP 0", 0.25 gives "LP 50|BP 50",
// 0.5 gives "HP 0|BP 100" and 1 gives "HP 100|BP 0". The two shares add up to 100 because the
// second is derived from the first. Values outside 0 to 1 are not clamped.
juce::String VxCLAF_Knob2_flat::filterTypeText (double v)
{
    // NaN and infinity would make the conversion to int undefined, so they are treated as the
    // middle.
    if (! std::isfinite (v))
        v = 0.5;
    if (v < 0.5)
    {
        const int n = (int) std::floor ((1.0 - 2.0 * v) * 100.0);
        return "LP " + juce::String (n) + "|BP " + juce::String (100 - n);
    }
    const int n = (int) std::floor ((v - 0.5) * 200.0);
    return "HP " + juce::String (n) + "|BP " + juce::String (100 - n);
}

void VxCLAF_Knob2_flat::drawRotarySlider (juce::Graphics& g, int, int, int width, int, float sliderPos,
                                          float startAngle, float endAngle, juce::Slider& slider)
{
    const float w = (float) slider.getWidth();
    const float h = (float) slider.getHeight();
    const int iw = slider.getWidth();
    const int ih = slider.getHeight();
    const auto name = slider.getName();

    const bool centred = VxStyleProperties::readFlag (slider, "iscenter") != 0;
    const float s = juce::jmax (juce::jmin (w, h) - 4.0f, 0.0f);
    const float R = 0.475f * s;
    const float off = h >= w ? 0.04f * h : 0.0f;
    const float cx = 2.0f + juce::jmax (w - 4.0f, 0.0f) / 2.0f;
    const float cy = 2.0f + off + R;
    const float valueAngle = startAngle + sliderPos * (endAngle - startAngle);
    const bool enabled = slider.isEnabled();
    const bool hovered = slider.isMouseOverOrDragging() && enabled;
    const bool active = enabled && name != "----";
    // The limits are stored as multiples of pi. The track and the modulation rings share them,
    // which keeps both ending at the same angles.
    const float from = (float) arcStart * pi;
    const float to = (float) arcEnd * pi;
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);
    const auto thumb = slider.findColour (juce::Slider::thumbColourId);

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    if (centred)
    {
        g.setColour (textColour.withAlpha (0.5f));
        g.drawLine (w / 2.0f, 0.0f, w / 2.0f, 0.3f * h, 1.0f);
    }

    juce::Path track;
    track.addCentredArc (cx, cy, R, R, 0.0f, from, to, true);
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.strokePath (track, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    if (active)
    {
        double depth[3];
        for (int i = 0; i < 3; ++i)
            depth[i] = VxStyleProperties::readNumber (slider, VxStyleProperties::modDepthKey (i + 1), 0.0);
        // Three rings need the flag as well as a non-zero third depth. The two last values are
        // thin and thick stroke widths, never below 1 px.
        ModRingGeometry rings { cx, cy, R, valueAngle, from, to,
                                VxStyleProperties::readFlag (slider, "isThreeMod") == 1 && depth[2] != 0.0,
                                juce::jmax ((float) width * 0.03f, 1.0f), juce::jmax ((float) width * 0.043f, 1.0f) };
        for (int i = 1; i <= 3; ++i)
            if (depth[i - 1] != 0.0)
                rings.drawModRing (g, depth[i - 1], VxStyleProperties::readFlag (slider, VxStyleProperties::polarityKey (i)),
                                   ModRingGeometry::radiusFactor (i, rings.threeRings),
                                   VxStyleProperties::readColour (slider, VxStyleProperties::modTrackColourKey (i), "0xff202020"));
    }

    // Unlike in VxCLAF_Knob2 this radius stays the same for inactive knobs, so the caption does
    // not move when the state changes.
    const float faceR = 0.62f * R;
    // At this low alpha the background and a centre line reaching under the face still show
    // through.
    g.setColour (thumb.withAlpha (0.15f));
    g.fillEllipse (cx - faceR, cy - faceR, 2.0f * faceR, 2.0f * faceR);

    if (active)
    {
        juce::Path pointer;
        pointer.addRoundedRectangle (-0.115f * R, -0.57f * R, 0.23f * R, 0.53f * R, 2.0f);
        // Rotation around the origin first, then the move to the centre; the other order would
        // throw the pointer off the face.
        pointer.applyTransform (juce::AffineTransform::rotation (valueAngle).translated (cx, cy));
        g.setColour (thumb.brighter (0.15f));
        g.fillPath (pointer);

        if (hovered && name != "Type")
        {
            auto frame = indicators.get (0);
            // Here the proportions are kept, so on a slider that is not square the frame may not
            // reach all edges.
            frame.applyTransform (frame.getTransformToScaleToFit (
                juce::Rectangle<float> (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f)), true));
            g.setColour (textColour.withAlpha (0.6f));
            g.strokePath (frame, juce::PathStrokeType (1.1f));
        }
    }

    const int captionH = juce::jmax (0, ih - (int) (0.04f * h) - (int) (0.8f * h));
    const float bottom = cy + faceR;
    if (name == "Type")
    {
        // The value text sits lower than an ordinary caption. At 60 by 80 the face ends at 48.3,
        // so F2 is 43.5 and y is 66, against 60 in the other branch; captionH is 13 in both.
        const float F2 = 0.9f * bottom;
        const int y = (int) (F2 + (float) (int) ((h - F2) * 0.65f));
        g.setFont (boldPointFont ("SemiBold", (float) captionH * 0.99f));
        g.setColour (textColour.withAlpha (active ? 1.0f : 0.35f));
        // Uses the slider's real value, not sliderPos, so the slider's range should be 0 to 1 for
        // the percentages to make sense.
        g.drawFittedText (filterTypeText (slider.getValue()), 0, y, iw, captionH, juce::Justification::centred, 1, 0.3f);
    }
    else
    {
        const float F = 0.88f * bottom;
        const int y = (int) (F + (float) (int) ((h - F) * 0.5f));
        g.setFont (boldPointFont ("SemiBold", (float) captionH * (float) VxStyleProperties::readNumber (slider, "fontsize", 0.99)));
        g.setColour (textColour.withAlpha (active ? 1.0f : 0.7f));
        // A disabled knob keeps its own caption, only fainter; it is not replaced by dashes.
        g.drawFittedText (VxCLAF_Knob2::captionFor (name), 0, y, iw, captionH, juce::Justification::centredBottom, 1, 0.5f);
    }

    // The active state is not tested, so centred knobs keep their end marks while disabled.
    if (! centred || name == "CTone")
        return;

    float factor = 0.99f;
    juce::String left ("-"), right ("+");
    if (name == "Pan")
        factor = 0.75f, left = "L", right = "R";
    else if (name == "Offset")
        factor = 0.55f, left = "0.7", right = "1.3";
    else if (name == "Tone")
        factor = 0.8f, left = "LP", right = "HP";

    const int m = (int) (0.05f * w);
    // The height is the difference of two truncated edges, so the band ends on a whole pixel. At a
    // slider height of 75 it runs from 54 to 67, and "Pan" then gets 13 * 0.75 = 9.75 points.
    const juce::Rectangle<int> band (m, (int) (0.73f * h), juce::jmax (0, iw - 2 * m),
                                     juce::jmax (0, (int) (0.9f * h) - (int) (0.73f * h)));
    g.setFont (boldPointFont ("Bold", (float) band.getHeight() * factor));
    g.setColour (textColour.withAlpha (0.9f));
    g.drawFittedText (left, band, juce::Justification::left, 1, 0.5f);
    g.drawFittedText (right, band, juce::Justification::right, 1, 0.5f);
}
