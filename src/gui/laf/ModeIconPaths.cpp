/*
 * Builds each mode icon as one path meant to be filled, so line-like parts are first turned into
 * outlines by IconPathTools::stroked and then merged with the solid shapes. Winding direction
 * matters throughout: overlapping parts that run the same way stay solid, while an opposite one
 * cuts a hole. Many icons are drawn in convenient working coordinates and finish through
 * ControlIconPaths::placedInto; the others return their coordinates as drawn.
 */
#include "gui/laf/ModeIconPaths.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/IconPathTools.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// A bold x: 12 corners, arms d wide along each axis.
void addCross (juce::Path& p, float x0, float y0, float x1, float y1, float d)
{
    // The box (0, 10) to (42, 52) with d = 8 has its centre at (21, 31) and its inner notches at
    // (21, 23), (29, 31), (21, 39) and (13, 31). d must stay below half the box side, or the
    // notches cross the arms.
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    IconPathTools::addPolygon (p, { { x0, y0 + d }, { x0 + d, y0 }, { cx, cy - d }, { x1 - d, y0 }, { x1, y0 + d }, { cx + d, cy },
                     { x1, y1 - d }, { x1 - d, y1 }, { cx, cy + d }, { x0 + d, y1 }, { x0, y1 - d }, { cx - d, cy } });
}

// Point on an ellipse at a clockwise angle from 12 o'clock.
juce::Point<float> onEllipse (float cx, float cy, float rx, float ry, float angle)
{
    // Angle 0 gives the top and pi / 2 the right-hand side, the same convention as addCentredArc,
    // so points from here land on arcs drawn there.
    return { cx + rx * std::sin (angle), cy - ry * std::cos (angle) };
}

// Arrowhead at the end of a clockwise arc: tip ahead along the tangent, base
// across the arc's end.
void addArcHead (juce::Path& p, float cx, float cy, float rx, float ry, float angle, float length, float halfWidth)
{
    const auto end = onEllipse (cx, cy, rx, ry, angle);
    // This is the tangent of a circle, so on an ellipse it is only close. At angle 0 it points
    // right and out points up, which makes the head run clockwise like the other solid parts.
    const juce::Point<float> ahead (std::cos (angle), std::sin (angle));
    const juce::Point<float> out (std::sin (angle), -std::cos (angle));
    IconPathTools::addPolygon (p, { end + out * halfWidth, end + ahead * length, end - out * halfWidth });
}
} // namespace

juce::Path ModeIconPaths::phase()
{
    juce::Path ring;
    ring.addEllipse (37.0f, 37.0f, 200.0f, 200.0f);
    auto icon = IconPathTools::stroked (ring, 36.0f, juce::PathStrokeType::rounded);
    juce::Path bar;
    // The bar's midpoint is (137, 137), the centre of the ring, so it crosses the ring evenly and
    // sticks out on both sides.
    bar.startNewSubPath (252.0f, 22.0f);
    bar.lineTo (22.0f, 252.0f);
    icon.addPath (IconPathTools::stroked (bar, 36.0f, juce::PathStrokeType::rounded));
    return ControlIconPaths::placedInto (icon, -1.95f, 275.30f, -1.95f, 273.35f);
}

juce::Path ModeIconPaths::squared()
{
    juce::Path icon;
    addCross (icon, 0.0f, 10.0f, 42.0f, 52.0f, 8.0f);
    // Superscript 2: round top, diagonal, flat foot.
    juce::Path two;
    two.startNewSubPath (47.6f, 6.2f);
    two.cubicTo (48.4f, 1.4f, 59.6f, 0.6f, 59.4f, 7.0f);
    two.cubicTo (59.2f, 11.0f, 53.0f, 14.4f, 48.0f, 20.0f);
    two.lineTo (61.0f, 20.0f);
    // Square caps lengthen the foot by half the stroke, 1.7, to x 62.7, and the mitred joint keeps
    // its left corner sharp.
    icon.addPath (IconPathTools::stroked (two, 3.4f, juce::PathStrokeType::square, juce::PathStrokeType::mitered));
    return ControlIconPaths::placedInto (icon, 0.25f, 61.74f, 0.0f, 51.98f);
}

juce::Path ModeIconPaths::fuelPump()
{
    juce::Path icon;
    icon.addRoundedRectangle (40.0f, 0.0f, 150.0f, 262.0f, 20.0f);
    // Listed counter-clockwise, against the clockwise body, so the window stays open. Reversing
    // the points would fill it in.
    IconPathTools::addPolygon (icon, { { 66.0f, 30.0f }, { 66.0f, 104.0f }, { 164.0f, 104.0f }, { 164.0f, 30.0f } }); // window
    icon.addRoundedRectangle (30.0f, 262.0f, 172.0f, 38.0f, 8.0f);
    // Hose from the side of the body up to the nozzle.
    juce::Path hose;
    // Starts on the body's right edge, 40 + 150 = 190, and ends at y 90 inside the grip, which
    // spans y 50 to 98 and hides the butt end.
    hose.startNewSubPath (190.0f, 212.0f);
    hose.lineTo (222.0f, 212.0f);
    hose.cubicTo (238.0f, 212.0f, 246.0f, 204.0f, 246.0f, 188.0f);
    hose.lineTo (246.0f, 90.0f);
    icon.addPath (IconPathTools::stroked (hose, 16.0f, juce::PathStrokeType::butt));
    // Nozzle: a grip with a spout pointing up and right.
    icon.addRoundedRectangle (228.0f, 50.0f, 36.0f, 48.0f, 6.0f);
    IconPathTools::addPolygon (icon, { { 236.0f, 52.0f }, { 256.0f, 0.0f }, { 270.0f, 6.0f }, { 258.0f, 52.0f } });
    return ControlIconPaths::placedInto (icon, 29.69f, 270.63f, -0.82f, 299.50f);
}

juce::Path ModeIconPaths::plugJoined()
{
    juce::Path icon;
    // The four parts touch at x 150, 252 and 364 and are all centred on y 256; moving one edge
    // opens a gap or an overlap.
    icon.addRectangle (0.0f, 244.0f, 150.0f, 24.0f);         // cable
    icon.addRoundedRectangle (150.0f, 196.0f, 102.0f, 120.0f, 12.0f); // plug body
    icon.addRoundedRectangle (252.0f, 170.0f, 112.0f, 172.0f, 14.0f); // socket body
    icon.addRectangle (364.0f, 244.0f, 148.0f, 24.0f);       // cable
    return ControlIconPaths::placedInto (icon, 0.0f, 512.0f, 169.72f, 342.28f);
}

juce::Path ModeIconPaths::plugApart()
{
    juce::Path icon;
    icon.addRectangle (0.0f, 167.0f, 110.0f, 24.0f);
    icon.addRoundedRectangle (110.0f, 119.0f, 100.0f, 120.0f, 12.0f);
    // The prongs end at x 262, 38 short of the socket at 300. They sit evenly about y 179, the
    // middle line of all the parts.
    icon.addRectangle (210.0f, 142.0f, 52.0f, 16.0f); // prongs
    icon.addRectangle (210.0f, 200.0f, 52.0f, 16.0f);
    icon.addRoundedRectangle (300.0f, 100.0f, 110.0f, 158.0f, 14.0f);
    icon.addRectangle (410.0f, 167.0f, 102.0f, 24.0f);
    return ControlIconPaths::placedInto (icon, 0.0f, 512.0f, 99.64f, 257.67f);
}

juce::Path ModeIconPaths::pathOnce()
{
    juce::Path icon;
    // The triangle's tip at x 320 leaves a gap of 32 before the bar, and both are 768 high.
    IconPathTools::addPolygon (icon, { { 0.0f, 0.0f }, { 320.0f, 384.0f }, { 0.0f, 768.0f } });
    icon.addRectangle (352.0f, 0.0f, 96.0f, 768.0f);
    return icon;
}

juce::Path ModeIconPaths::pathLoop()
{
    constexpr float cx = 17.4f, cy = 20.6f, rx = 12.4f, ry = 15.2f;
    juce::Path icon;
    // The two starts are pi apart, so the arrows are half a turn from each other. Each sweeps 0.62
    // pi, leaving 0.38 pi of free arc for its head.
    for (float start : { -0.42f * pi, 0.58f * pi })
    {
        const float end = start + 0.62f * pi;
        juce::Path arc;
        arc.addCentredArc (cx, cy, rx, ry, 0.0f, start, end, true);
        icon.addPath (IconPathTools::stroked (arc, 3.6f, juce::PathStrokeType::butt));
        addArcHead (icon, cx, cy, rx, ry, end, 7.0f, 5.0f);
    }
    return ControlIconPaths::placedInto (icon, 0.0f, 34.83f, 0.0f, 41.17f);
}

juce::Path ModeIconPaths::pathBackForth()
{
    juce::Path icon;
    IconPathTools::addPolygon (icon, { { 0.0f, 8.0f }, { 26.0f, 8.0f }, { 26.0f, 0.0f }, { 40.0f, 11.0f }, { 26.0f, 22.0f },
                        { 26.0f, 14.0f }, { 0.0f, 14.0f } });
    // The first arrow turned by half a turn, (x, y) becoming (46.5 - x, 44 - y). A rotation keeps
    // the winding, so both arrows are solid; change their points together.
    IconPathTools::addPolygon (icon, { { 46.5f, 36.0f }, { 20.5f, 36.0f }, { 20.5f, 44.0f }, { 6.5f, 33.0f }, { 20.5f, 22.0f },
                        { 20.5f, 30.0f }, { 46.5f, 30.0f } });
    return icon;
}

juce::Path ModeIconPaths::link()
{
    juce::Path capsule;
    // A corner radius of 72 is half the height of 144, which makes the ends full half circles.
    capsule.addRoundedRectangle (-165.0f, -72.0f, 330.0f, 144.0f, 72.0f);
    const auto ring = IconPathTools::stroked (capsule, 46.0f, juce::PathStrokeType::rounded);
    juce::Path icon;
    // The shift comes before the rotation, so it runs along the link's own axis: 100 ends up at
    // about (70.7, -70.7). Swapping the two would set the links side by side horizontally.
    for (float shift : { -100.0f, 100.0f })
        icon.addPath (ring, juce::AffineTransform::translation (shift, 0.0f).rotated (-0.25f * pi));
    return ControlIconPaths::placedInto (icon, -2.48f, 514.49f, -2.68f, 514.67f);
}

juce::Path ModeIconPaths::clockwiseArrow()
{
    // Ring from 41 degrees below the horizontal on the right, clockwise round
    // to 45 degrees above it, in short straight segments.
    constexpr float cx = 8.105f, cy = 8.646f;
    const float from = (90.0f + 41.0f) / 180.0f * pi;
    // The extra full turn keeps the end angle above the start, 405 against 131 degrees, so the
    // ring runs clockwise through 274 degrees. The end lies on the line x + y = 16.751 through the
    // centre, which also carries the head's long side.
    const float to = 2.0f * pi + 0.25f * pi;
    constexpr int steps = 96;
    juce::Path icon;
    for (int i = 0; i <= steps; ++i)
    {
        const auto pt = onEllipse (cx, cy, 8.0f, 8.0f, from + (to - from) * (float) i / (float) steps);
        if (i == 0)
            icon.startNewSubPath (pt);
        else
            icon.lineTo (pt);
    }
    // Goes back along the inner radius so that closing the path gives one band 2 wide, with
    // straight ends.
    for (int i = steps; i >= 0; --i)
        icon.lineTo (onEllipse (cx, cy, 6.0f, 6.0f, from + (to - from) * (float) i / (float) steps));
    icon.closeSubPath();
    // Head across the upper end, its right-angle corner pointing down and right.
    IconPathTools::addPolygon (icon, { { 16.105f, 0.646f }, { 16.105f, 6.646f }, { 10.105f, 6.646f } });
    return icon;
}

juce::Path ModeIconPaths::rightChevron()
{
    juce::Path p;
    // Runs clockwise from the upper arm down the outer edge, round the lower arm and back through
    // the inner notch at (210, 292).
    p.startNewSubPath (104.0f, 16.0f);
    p.lineTo (330.0f, 252.0f);
    p.cubicTo (340.667f, 262.667f, 346.0f, 276.0f, 346.0f, 292.0f);
    p.cubicTo (346.0f, 306.667f, 340.667f, 319.333f, 330.0f, 330.0f);
    p.lineTo (104.0f, 566.0f);
    p.cubicTo (93.333f, 576.667f, 80.0f, 582.0f, 64.0f, 582.0f);
    p.cubicTo (48.0f, 582.0f, 34.667f, 576.667f, 24.0f, 566.0f);
    p.cubicTo (0.0f, 542.0f, 0.0f, 515.333f, 24.0f, 486.0f);
    p.lineTo (210.0f, 292.0f);
    p.lineTo (24.0f, 96.0f);
    p.cubicTo (0.0f, 66.667f, 0.0f, 40.0f, 24.0f, 16.0f);
    p.cubicTo (34.667f, 5.333f, 48.333f, 0.0f, 65.0f, 0.0f);
    p.cubicTo (81.667f, 0.0f, 94.667f, 5.333f, 104.0f, 16.0f);
    p.closeSubPath();
    return p;
}

juce::Path ModeIconPaths::leftChevron()
{
    auto p = rightChevron();
    // x becomes 346 - x, which puts the tip at 0. Mirroring also reverses the winding: alone the
    // shape still fills, but merged into a clockwise solid it would cut a hole.
    p.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated (346.0f, 0.0f));
    return p;
}
