#include "gui/laf/VxCLAF_Knob2.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_Knob2::VxCLAF_Knob2() = default;

int VxCLAF_Knob2::ringCount (const juce::Slider& slider)
{
    return VxStyleProperties::readFlag (slider, "isThreeMod") == 1 ? 3 : 2;
}

void VxCLAF_Knob2::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                     float startAngle, float endAngle, juce::Slider& slider)
{
    const int rings = ringCount (slider);
    const float size = (float) juce::jmin (width, height);
    if (size <= 4.0f)
        return;

    const auto bounds = juce::Rectangle<float> (size, size).withCentre (juce::Rectangle<int> (x, y, width, height).toFloat().getCentre());
    const float ringWidth = juce::jmax (1.0f, size * 0.045f);
    const float bodyInset = ringWidth * (float) (rings + 1) + 1.0f;
    const auto body = bounds.reduced (bodyInset);
    const float range = endAngle - startAngle;
    position = juce::jlimit (0.0f, 1.0f, position);
    const float valueAngle = startAngle + position * range;

    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillEllipse (body);
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.drawEllipse (body, 1.0f);

    // Value arc just outside the body.
    const float fromAngle = VxStyleProperties::readFlag (slider, "iscenter") != 0 ? (startAngle + endAngle) * 0.5f : startAngle;
    const float arcRadius = body.getWidth() * 0.5f + ringWidth * 0.5f;
    if (std::abs (valueAngle - fromAngle) > 0.001f)
    {
        juce::Path arc;
        arc.addCentredArc (body.getCentreX(), body.getCentreY(), arcRadius, arcRadius, 0.0f, fromAngle, valueAngle, true);
        g.setColour (slider.findColour (juce::Slider::thumbColourId));
        g.strokePath (arc, juce::PathStrokeType (ringWidth));
    }

    // Pointer.
    juce::Path pointer;
    const float r = body.getWidth() * 0.5f;
    pointer.addRectangle (-ringWidth * 0.5f, -r, ringWidth, r * 0.45f);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillPath (pointer, juce::AffineTransform::rotation (valueAngle).translated (body.getCentreX(), body.getCentreY()));

    // One ring per slot, from the value by the displayed depth.
    for (int n = 1; n <= rings; ++n)
    {
        const double depth = VxStyleProperties::readNumber (slider, VxStyleProperties::modDepthKey (n), 0.0);
        if (depth == 0.0)
            continue;

        const float radius = arcRadius + ringWidth * (float) n;
        const float reach = (float) juce::jlimit (-1.0, 1.0, depth) * range;
        const float to = juce::jlimit (startAngle, endAngle, valueAngle + reach);
        juce::Path ring;
        ring.addCentredArc (body.getCentreX(), body.getCentreY(), radius, radius, 0.0f, valueAngle, to, true);
        if (VxStyleProperties::readFlag (slider, VxStyleProperties::polarityKey (n)) == 1)
            ring.addCentredArc (body.getCentreX(), body.getCentreY(), radius, radius, 0.0f, valueAngle,
                                juce::jlimit (startAngle, endAngle, valueAngle - reach), true);

        g.setColour (VxStyleProperties::readColour (slider, VxStyleProperties::modTrackColourKey (n), "0xff202020"));
        g.strokePath (ring, juce::PathStrokeType (ringWidth * 0.8f));
    }
}
