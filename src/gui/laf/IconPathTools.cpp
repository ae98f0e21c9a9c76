/*
 * Turns point lists into sub-paths and centre lines into outlines that can be filled. The polyline
 * and polygon builders share one private walker, and only the polygon builder closes what it
 * added.
 */
#include "gui/laf/IconPathTools.h"

juce::Path IconPathTools::stroked (const juce::Path& line, float thickness, juce::PathStrokeType::EndCapStyle cap,
                                   juce::PathStrokeType::JointStyle joint)
{
    juce::Path out;
    juce::PathStrokeType (thickness, joint, cap).createStrokedPath (out, line);
    return out;
}

juce::Path IconPathTools::polyline (std::initializer_list<juce::Point<float>> points)
{
    juce::Path p;
    addPointsAsSubPath (p, points);
    return p;
}

void IconPathTools::addPolygon (juce::Path& p, std::initializer_list<juce::Point<float>> points)
{
    addPointsAsSubPath (p, points);
    p.closeSubPath();
}

void IconPathTools::addPointsAsSubPath (juce::Path& p, std::initializer_list<juce::Point<float>> points)
{
    // The first point has to open a new sub-path; lineTo alone would join it to whatever p already
    // holds.
    bool first = true;
    for (auto pt : points)
    {
        if (first)
            p.startNewSubPath (pt);
        else
            p.lineTo (pt);
        first = false;
    }
}
