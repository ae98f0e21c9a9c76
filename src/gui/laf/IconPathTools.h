#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>

// Small builders shared by the vector icon sets.
class IconPathTools
{
public:
    // The outline of a centre line drawn thickness wide.
    static juce::Path stroked (const juce::Path& line, float thickness, juce::PathStrokeType::EndCapStyle cap,
                               juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::curved);

    // An open line through the points in order.
    static juce::Path polyline (std::initializer_list<juce::Point<float>> points);

    // Closed outline through the points in order (clockwise on screen keeps it
    // solid, counter-clockwise inside a solid cuts a hole).
    static void addPolygon (juce::Path& p, std::initializer_list<juce::Point<float>> points);

private:
    static void addPointsAsSubPath (juce::Path& p, std::initializer_list<juce::Point<float>> points);
};
