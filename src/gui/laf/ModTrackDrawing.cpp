/*
 * Paints a slot's modulation depth as a bar beside the slider thumb. The static readers fetch
 * depth, polarity and colour from the component's properties, while draw works purely from its
 * arguments and the geometry fields, which must be filled in first.
 */
#include "gui/laf/ModTrackDrawing.h"

#include "gui/laf/VxStyleProperties.h"

#include <cmath>

void ModTrackDrawing::draw (juce::Graphics& g, float areaTop, float areaHeight, double depth, bool bipolar,
                            juce::Colour colour, bool shadeBipolar, bool wholePixelReach) const
{
    // Without this exit a zero depth would still paint a stub, because one pixel is added to the
    // reach below.
    if (depth == 0.0 || ! std::isfinite (depth))
        return;
    const float left = trackX, right = trackX + trackWidth;
    const float lineY = areaTop + areaHeight * 0.5f;
    const float thickness = areaHeight * 0.5f;
    // Scales with the component's width, not the track's: depth 0.5 at width 200 reaches 85.
    float reach = (float) std::abs (depth) * 0.85f * componentWidth;
    if (wholePixelReach)
        reach = std::trunc (componentWidth * (float) std::abs (depth) * 0.85f);

    auto bar = [&] (float from, float to, juce::Colour c) {
        // A thumb at or beyond a track end leaves no width on that side, so nothing is painted
        // there.
        if (to <= from)
            return;
        g.setColour (c);
        g.fillRect (juce::Rectangle<float> (from, lineY - thickness * 0.5f, to - from, thickness));
    };

    if (bipolar)
    {
        const float l = juce::jmax (thumb - reach - 1.0f, left);
        const float r = juce::jmin (thumb + reach + 1.0f, right);
        if (! shadeBipolar)
        {
            bar (l, r, colour);
            return;
        }
        // The brighter half lies on the side the depth points to: right of the thumb for a
        // positive depth, left for a negative one.
        const auto withSign = colour.brighter (0.05f), against = colour.darker (0.55f);
        bar (l, thumb, depth > 0.0 ? against : withSign);
        bar (thumb, r, depth > 0.0 ? withSign : against);
        return;
    }

    const float end = depth > 0.0 ? juce::jmin (thumb + reach + 1.0f, right) : juce::jmax (thumb - reach - 1.0f, left);
    juce::Path p;
    // A stroked line may run leftwards, as it does for negative depths, where bar would reject the
    // reversed range.
    p.startNewSubPath (thumb, lineY);
    p.lineTo (end, lineY);
    g.setColour (colour);
    g.strokePath (p, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

double ModTrackDrawing::depthOf (const juce::Component& c, int slot)
{
    return VxStyleProperties::readNumber (c, VxStyleProperties::modDepthKey (slot), 0.0);
}

bool ModTrackDrawing::bipolarOf (const juce::Component& c, int slot)
{
    // Only a flag of exactly 1 counts as bipolar.
    return VxStyleProperties::readFlag (c, VxStyleProperties::polarityKey (slot)) == 1;
}

juce::Colour ModTrackDrawing::colourOf (const juce::Component& c, int slot)
{
    return VxStyleProperties::readColour (c, VxStyleProperties::modTrackColourKey (slot), "0xff202020");
}
