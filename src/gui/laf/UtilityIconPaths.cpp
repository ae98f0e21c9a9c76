/*
 * Builds icon outlines from fixed coordinates, returning a new path from each call. Holes rely on
 * non-zero winding: a contour traced against the one around it cancels it, so the direction of
 * each contour matters as much as its points. The anonymous helpers trace the curved contours and
 * turn the right chevron into the up and down ones; straight-edged shapes go through
 * IconPathTools. The nominal boxes matter because icons are later scaled by their bounds.
 */
#include "gui/laf/UtilityIconPaths.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/IconPathTools.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Almond from (x0, cy) to (x1, cy), bulging by h above and below: two
// quadratic arcs traced in short lines (the curves' control points would
// otherwise widen the bounds that the fit uses); clockwise on screen unless
// reversed.
void addAlmond (juce::Path& p, float x0, float x1, float cy, float h, bool reversed)
{
    // The step count is even, so i = 12 gives t = 0.5 and the trace touches the exact peak,
    // keeping the bounds at cy - h to cy + h.
    constexpr int steps = 24;
    const float sign = reversed ? 1.0f : -1.0f;
    p.startNewSubPath (x0, cy);
    for (int side = 0; side < 2; ++side)
        for (int i = 1; i <= steps; ++i)
        {
            const float t = (float) i / (float) steps;
            const float x = side == 0 ? x0 + (x1 - x0) * t : x1 - (x1 - x0) * t;
            // The parabola 4ht(1 - t) is 0 at both ends and h in the middle. With h = 13 and t =
            // 0.5 it gives 13, so around cy = 13 the eye spans y 0 to 26. The sign flips on the
            // way back, which puts the second arc on the other side of cy.
            const float bulge = 4.0f * h * t * (1.0f - t) * (side == 0 ? sign : -sign);
            p.lineTo (x, cy + bulge);
        }
    p.closeSubPath();
}

// Circle of eight quadratic curves, clockwise on screen unless reversed.
void addQuadCircle (juce::Path& p, float cx, float cy, float r, bool reversed)
{
    constexpr int n = 8;
    const float step = (reversed ? -2.0f : 2.0f) * pi / (float) n;
    // Control points lie where the tangents at neighbouring curve ends meet, at r / cos(22.5°),
    // about 1.082 r. As they sit at odd multiples of 22.5°, their largest horizontal or vertical
    // reach is again r, so they don't widen the bounds.
    const float rc = r / std::cos (pi / (float) n);
    p.startNewSubPath (cx, cy - r);
    for (int i = 0; i < n; ++i)
    {
        const float a = step * ((float) i + 0.5f), b = step * (float) (i + 1);
        p.quadraticTo (cx + rc * std::sin (a), cy - rc * std::cos (a), cx + r * std::sin (b), cy - r * std::cos (b));
    }
    p.closeSubPath();
}

// Rotation is about the origin and can carry the chevron out of the positive quadrant, so it has
// to come before the placement into 0..580 by 0..347. With y downwards a positive angle turns
// clockwise: +90° points the chevron down, -90° up.
juce::Path rotatedChevron (float angle)
{
    auto icon = ControlIconPaths::rightChevron();
    icon.applyTransform (juce::AffineTransform::rotation (angle));
    return ControlIconPaths::placedInto (icon, 0.0f, 580.0f, 0.0f, 347.0f);
}
} // namespace

// The directions alternate from the outside in, so the winding count runs 1, 0, 1, 0: lid filled,
// white open, iris filled, pupil open. Reversing one contour alone would fill or open the wrong
// rings.
juce::Path UtilityIconPaths::eye()
{
    juce::Path p;
    addAlmond (p, 0.0f, 37.0f, 13.0f, 13.0f, false);
    addAlmond (p, 3.4f, 33.6f, 13.0f, 10.2f, true);
    addQuadCircle (p, 18.5f, 13.0f, 7.6f, false);
    addQuadCircle (p, 18.5f, 13.0f, 3.4f, true);
    return p;
}

juce::Path UtilityIconPaths::cross()
{
    juce::Path p;
    // Both bars form a single outline whose inner corners lie 12 units from the centre (96, 96),
    // so no part is covered twice.
    IconPathTools::addPolygon (p, { { 0, 12 }, { 12, 0 }, { 96, 84 }, { 180, 0 }, { 192, 12 }, { 108, 96 }, { 192, 180 },
                     { 180, 192 }, { 96, 108 }, { 12, 192 }, { 0, 180 }, { 84, 96 } });
    return p;
}

juce::Path UtilityIconPaths::upChevron()
{
    return rotatedChevron (-0.5f * pi);
}

juce::Path UtilityIconPaths::downChevron()
{
    return rotatedChevron (0.5f * pi);
}

juce::Path UtilityIconPaths::bookmark()
{
    juce::Path p;
    p.startNewSubPath (30.0f, 0.0f);
    p.lineTo (407.0f, 0.0f);
    p.quadraticTo (437.0f, 0.0f, 437.0f, 30.0f);
    p.lineTo (437.0f, 513.0f);
    p.lineTo (218.5f, 380.0f);
    p.lineTo (0.0f, 513.0f);
    p.lineTo (0.0f, 30.0f);
    p.quadraticTo (0.0f, 0.0f, 30.0f, 0.0f);
    p.closeSubPath();
    // Five-pointed star, wound against the ribbon so that it stays open.
    constexpr float cx = 218.5f, cy = 196.0f, outer = 118.0f, inner = 48.0f;
    // Eleven points at 36° steps alternate outer and inner radius; i = 10 returns to the top point
    // where i = 0 began.
    for (int i = 0; i <= 10; ++i)
    {
        // The minus sign makes the star run anticlockwise, against the clockwise ribbon. Without
        // it the winding would add up and the star would be filled in.
        const float a = -pi * (float) i / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        const juce::Point<float> pt (cx + r * std::sin (a), cy - r * std::cos (a));
        if (i == 0)
            p.startNewSubPath (pt);
        else
            p.lineTo (pt);
    }
    p.closeSubPath();
    return p;
}

juce::Path UtilityIconPaths::upArrow()
{
    // In numbers, the head ends at y = 297.6 and the stem is 172 wide, from x = 114 to 286.
    constexpr float w = 400.0f, h = 480.0f, neck = 0.62f * h, stem = 0.43f * w;
    juce::Path p;
    IconPathTools::addPolygon (p, { { 0.0f, neck }, { 0.5f * w, 0.0f }, { w, neck }, { 0.5f * (w + stem), neck },
                     { 0.5f * (w + stem), h }, { 0.5f * (w - stem), h }, { 0.5f * (w - stem), neck } });
    return p;
}

// The two polygons stay apart, with 28 units between the back's lower edge at y = 104 and the
// front's top at 132. The gap is what separates them visually, since both are filled in one
// colour.
juce::Path UtilityIconPaths::folder()
{
    juce::Path p;
    // Back with its tab, cut away under the opened front.
    IconPathTools::addPolygon (p, { { 0.0f, 18.0f }, { 18.0f, 0.0f }, { 160.0f, 0.0f }, { 194.0f, 40.0f }, { 422.0f, 40.0f },
                     { 440.0f, 58.0f }, { 440.0f, 104.0f }, { 92.0f, 104.0f }, { 0.0f, 300.0f } });
    // Front tilted open.
    IconPathTools::addPolygon (p, { { 112.0f, 132.0f }, { 515.0f, 132.0f }, { 418.0f, 335.0f }, { 12.0f, 335.0f } });
    return p;
}

juce::Path UtilityIconPaths::thinRightChevron()
{
    juce::Path p;
    IconPathTools::addPolygon (p, { { 0.0f, 2.1f }, { 2.1f, 0.0f }, { 12.7f, 10.45f }, { 2.1f, 20.9f }, { 0.0f, 18.8f }, { 8.5f, 10.45f } });
    return p;
}

juce::Path UtilityIconPaths::thinLeftChevron()
{
    auto p = thinRightChevron();
    // Mirroring comes first and the shift second, so x becomes 12.7 - x: the tip moves from 12.7
    // to 0 and the shape stays in its box. The opposite order would leave it at negative x.
    p.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated (12.7f, 0.0f));
    return p;
}
