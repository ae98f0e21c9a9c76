#pragma once

#include <juce_graphics/juce_graphics.h>

// Where a knob's modulation rings go, built at each paint: rings are arcs
// around the knob centre that start at the value angle and are cut at the
// arc limits.
struct ModRingGeometry
{
    float centreX = 0.0f, centreY = 0.0f;
    float radius = 0.0f;
    float valueAngle = 0.0f;
    float arcStart = 0.0f, arcEnd = 0.0f;
    bool threeRings = false;
    float thinStroke = 1.0f, thickStroke = 1.0f;

    // One ring at radiusFactor x radius over depth x 1.6 pi from the value;
    // mode 1 draws both sides (against the depth darker, with it brighter).
    void drawModRing (juce::Graphics& g, double depth, int mode, float radiusFactor, juce::Colour colour) const;

    // Radius factor of slot 1..3 in the two- or three-ring layout.
    static float radiusFactor (int slot, bool threeRings);
};
