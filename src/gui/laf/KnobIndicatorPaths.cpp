/*
 * Builds the shapes once in the constructor and then lends them out by reference, so a reference
 * is valid only as long as its owner lives.
 */
#include "gui/laf/KnobIndicatorPaths.h"

namespace
{
// Four open corner marks: vertical arms of v, horizontal arms of hArm.
juce::Path cornerMarks (float v, float hArm)
{
    juce::Path p;
    auto mark = [&p] (float x0, float y0, float x1, float y1, float x2, float y2)
    {
        p.startNewSubPath (x0, y0);
        p.lineTo (x1, y1);
        p.lineTo (x2, y2);
    };
    mark (0.0f, v, 0.0f, 0.0f, hArm, 0.0f);
    mark (0.0f, 100.0f - v, 0.0f, 100.0f, hArm, 100.0f);
    mark (100.0f, v, 100.0f, 0.0f, 100.0f - hArm, 0.0f);
    mark (100.0f, 100.0f - v, 100.0f, 100.0f, 100.0f - hArm, 100.0f);
    return p;
}
} // namespace

KnobIndicatorPaths::KnobIndicatorPaths()
{
    paths[0] = cornerMarks (10.0f, 10.0f);
    paths[1] = cornerMarks (20.0f, 20.0f);
    // Index 2 gets no assignment, so it keeps the default empty path.
    paths[3] = cornerMarks (10.0f, 15.0f);
    paths[4].addTriangle (0.0f, 0.0f, 120.0f, 0.0f, 60.0f, 100.0f);
}

const juce::Path& KnobIndicatorPaths::get (int index) const
{
    // Clamps to the nearest shape: -1 gives shape 0 and 9 gives shape 4.
    return paths[(size_t) juce::jlimit (0, numPaths - 1, index)];
}
