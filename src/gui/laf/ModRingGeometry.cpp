/*
 * Draws a modulation ring as a filled arc outline whose far end follows from the depth. The fields
 * must be set before drawModRing runs, as it reads centre, limits and stroke widths from them.
 */
#include "gui/laf/ModRingGeometry.h"

void ModRingGeometry::drawModRing (juce::Graphics& g, double depth, int mode, float factor, juce::Colour colour) const
{
    // In radians: depth 0.25 spans 0.4 pi, or 72 degrees.
    const double span = depth * 1.6 * juce::MathConstants<double>::pi;
    const float r = factor * radius;
    const juce::PathStrokeType stroke (threeRings ? thinStroke : thickStroke, juce::PathStrokeType::mitered,
                                       juce::PathStrokeType::butt);
    // Limits the far end only; the arc's start stays at valueAngle.
    auto clamp = [this] (double a) { return (float) (a < arcStart ? arcStart : (a > arcEnd ? arcEnd : a)); };

    auto drawArc = [&] (float to, juce::Colour c)
    {
        juce::Path arc;
        arc.addCentredArc (centreX, centreY, r, r, 0.0f, valueAngle, to, true);
        juce::Path outline;
        stroke.createStrokedPath (outline, arc);
        g.setColour (c);
        g.fillPath (outline);
    };

    if (mode == 1)
    {
        // A negative depth makes span negative, which swaps the two sides and keeps the darker arc
        // against the depth.
        drawArc (clamp (valueAngle - span), colour.darker (0.55f));
        drawArc (clamp (valueAngle + span), colour.brighter (0.05f));
    }
    else
    {
        drawArc (clamp (valueAngle + span), colour);
    }
}

float ModRingGeometry::radiusFactor (int slot, bool threeRings)
{
    if (slot == 1)
        return threeRings ? 0.938f : 0.9f;
    if (slot == 2)
        return threeRings ? 0.85f : 0.76f;
    return 0.76f;
}
