/*
 * Builds button icons as filled paths from hard-coded coordinates. Most are drawn roughly in
 * place, with lines turned into filled outlines by IconPathTools::stroked, and then passed through
 * placedInto, which forces their bounds onto a fixed box. The menu and the die skip that step
 * because their shapes already span their box, and redo is derived from undo. fittedInto is the
 * separate step that puts a finished icon into a target area without distorting it.
 */
#include "gui/laf/ControlIconPaths.h"

#include "gui/laf/IconPathTools.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
} // namespace

juce::Path ControlIconPaths::placedInto (juce::Path icon, float left, float right, float top, float bottom)
{
    // A path without width or height, such as a bare straight line, would cause a division by zero
    // below, so it comes back unchanged.
    const auto b = icon.getBounds();
    if (b.getWidth() <= 0.0f || b.getHeight() <= 0.0f)
        return icon;
    // The order matters: the icon goes to the origin first so that scaling can't shift it, and to
    // its target corner last. Bounds of 10..30 placed into 0..100 move to 0..20 and are scaled by
    // 5. Width and height scale separately, so proportions may change.
    icon.applyTransform (juce::AffineTransform::translation (-b.getX(), -b.getY())
                             .scaled ((right - left) / b.getWidth(), (bottom - top) / b.getHeight())
                             .translated (left, top));
    return icon;
}

juce::Path ControlIconPaths::fittedInto (juce::Path icon, juce::Rectangle<float> area)
{
    if (icon.isEmpty() || area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return {};
    icon.applyTransform (icon.getTransformToScaleToFit (area, true, juce::Justification::centred));
    return icon;
}

juce::Path ControlIconPaths::power()
{
    // Ring open at the top, bar standing in the gap, round ends.
    juce::Path ring;
    // Angles run clockwise from the top, so leaving out 0.62 radians on either side opens a gap of
    // about 71 degrees.
    ring.addCentredArc (256.0f, 268.6f, 211.0f, 211.0f, 0.0f, 0.62f, 2.0f * pi - 0.62f, true);
    auto icon = IconPathTools::stroked (ring, 64.0f, juce::PathStrokeType::rounded);
    // The corner radius is half the width of 84, which makes the bar's ends full half circles.
    icon.addRoundedRectangle (214.0f, 0.0f, 84.0f, 268.6f, 42.0f);
    return placedInto (icon, 12.59f, 499.41f, 0.0f, 512.0f);
}

juce::Path ControlIconPaths::rightTriangle()
{
    juce::Path t;
    t.addTriangle (0.0f, 0.0f, 576.0f, 512.0f, 0.0f, 1024.0f);
    // Rounding pulls the tips inwards, so the shape is stretched back out to the full box.
    return placedInto (t.createPathWithRoundedCorners (48.0f), 0.0f, 576.0f, 0.0f, 1024.0f);
}

juce::Path ControlIconPaths::downTriangle()
{
    juce::Path t;
    t.addTriangle (0.0f, 0.0f, 1024.0f, 0.0f, 512.0f, 576.0f);
    return placedInto (t.createPathWithRoundedCorners (48.0f), 0.0f, 1024.0f, 0.0f, 576.0f);
}

juce::Path ControlIconPaths::menu()
{
    juce::Path m;
    for (int i = 0; i < 3; ++i)
        m.addRoundedRectangle (0.0f, 200.0f * (float) i, 700.0f, 100.0f, 50.0f);
    return m;
}

juce::Path ControlIconPaths::pencil()
{
    // Drawn pointing right, then laid diagonally with the tip at the lower left.
    juce::Path outline;
    outline.startNewSubPath (0.0f, 50.0f);
    outline.lineTo (100.0f, 0.0f);
    outline.lineTo (560.0f, 0.0f);
    outline.lineTo (560.0f, 100.0f);
    outline.lineTo (100.0f, 100.0f);
    outline.closeSubPath();
    outline.startNewSubPath (100.0f, 0.0f);
    outline.lineTo (100.0f, 100.0f);
    outline.startNewSubPath (470.0f, 0.0f);
    outline.lineTo (470.0f, 100.0f);
    auto icon = IconPathTools::stroked (outline, 24.0f, juce::PathStrokeType::square, juce::PathStrokeType::mitered);
    // A negative angle turns counter-clockwise on screen: the end at x = 560 rises to the upper
    // right and the tip at x = 0 becomes the lower left. The turned shape reaches negative y,
    // which placedInto then corrects.
    icon.applyTransform (juce::AffineTransform::rotation (-pi * 0.25f));
    return placedInto (icon, 0.0f, 512.0f, 0.0f, 512.0f);
}

juce::Path ControlIconPaths::reload()
{
    // Ring open at the upper left, arrowhead at the open end.
    juce::Path ring;
    // Runs from -45 to 288 degrees, leaving 27 degrees open.
    ring.addCentredArc (256.0f, 256.0f, 200.0f, 200.0f, 0.0f, -0.25f * pi, 1.6f * pi, true);
    auto icon = IconPathTools::stroked (ring, 60.0f, juce::PathStrokeType::butt);
    // Must use the ring's centre, radius and start angle, or the arrowhead comes off the ring; it
    // lies near (114.6, 114.6).
    const auto end = juce::Point<float> (256.0f, 256.0f).getPointOnCircumference (200.0f, -0.25f * pi);
    juce::Path head;
    head.addTriangle (end.x - 90.0f, end.y - 40.0f, end.x + 60.0f, end.y - 90.0f, end.x + 40.0f, end.y + 70.0f);
    icon.addPath (head);
    return placedInto (icon, -0.49f, 512.01f, 19.39f, 492.01f);
}

juce::Path ControlIconPaths::trash()
{
    juce::Path lines;
    lines.addRectangle (80.0f, 130.0f, 360.0f, 380.0f); // bin
    lines.startNewSubPath (20.0f, 90.0f);               // lid
    lines.lineTo (500.0f, 90.0f);
    lines.addRectangle (190.0f, 20.0f, 140.0f, 70.0f); // handle
    for (int i = 0; i < 3; ++i)
    {
        // Slats at x = 170, 260 and 350, centred on the bin, which spans 80..440.
        lines.startNewSubPath (170.0f + 90.0f * (float) i, 190.0f);
        lines.lineTo (170.0f + 90.0f * (float) i, 450.0f);
    }
    auto icon = IconPathTools::stroked (lines, 36.0f, juce::PathStrokeType::rounded);
    return placedInto (icon, 55.33f, 495.85f, 0.0f, 512.0f);
}

juce::Path ControlIconPaths::leftChevron()
{
    juce::Path line;
    line.startNewSubPath (300.0f, 40.0f);
    line.lineTo (50.0f, 291.0f);
    line.lineTo (300.0f, 542.0f);
    return placedInto (IconPathTools::stroked (line, 90.0f, juce::PathStrokeType::rounded), 0.0f, 347.33f, 0.0f, 582.0f);
}

juce::Path ControlIconPaths::rightChevron()
{
    juce::Path line;
    line.startNewSubPath (46.0f, 40.0f);
    line.lineTo (296.0f, 291.0f);
    line.lineTo (46.0f, 542.0f);
    return placedInto (IconPathTools::stroked (line, 90.0f, juce::PathStrokeType::rounded), 0.0f, 346.0f, 0.0f, 582.0f);
}

juce::Path ControlIconPaths::undo()
{
    // Arch from right to left, head pointing down at the left end.
    juce::Path arch;
    arch.startNewSubPath (7.4f, 5.6f);
    arch.cubicTo (7.4f, 1.0f, 2.0f, 0.6f, 1.8f, 3.8f);
    auto icon = IconPathTools::stroked (arch, 1.0f, juce::PathStrokeType::butt);
    juce::Path head;
    // The base at y = 3.4 lies above the arch's end at 3.8, so the two overlap without a gap.
    head.addTriangle (0.4f, 3.4f, 3.2f, 3.4f, 1.8f, 5.6f);
    icon.addPath (head);
    return placedInto (icon, 0.0f, 8.0f, 0.0f, 6.0f);
}

juce::Path ControlIconPaths::redo()
{
    auto icon = undo();
    // Mirrors x to 8 - x, so 1.8 becomes 6.2; without the shift the icon would lie in -8..0.
    icon.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated (8.0f, 0.0f));
    return icon;
}

juce::Path ControlIconPaths::metronome()
{
    juce::Path m;
    // Body tapering to a point at the top, on two small feet.
    m.startNewSubPath (32.0f, 0.0f);
    m.lineTo (48.0f, 58.0f);
    m.lineTo (48.0f, 64.0f);
    m.lineTo (44.0f, 64.0f);
    m.lineTo (43.0f, 61.0f);
    // The underside sits at 61 while the corners reach 64, which leaves the feet standing out.
    m.lineTo (21.0f, 61.0f);
    m.lineTo (20.0f, 64.0f);
    m.lineTo (16.0f, 64.0f);
    m.lineTo (16.0f, 58.0f);
    m.closeSubPath();
    // Tilted pendulum arm.
    juce::Path arm;
    arm.startNewSubPath (32.0f, 50.0f);
    arm.lineTo (48.5f, 14.0f);
    m.addPath (IconPathTools::stroked (arm, 3.0f, juce::PathStrokeType::rounded));
    return placedInto (m, 13.86f, 50.0f, 0.0f, 64.0f);
}

juce::Path ControlIconPaths::die()
{
    juce::Path p;
    p.addRoundedRectangle (36.0f, 36.0f, 440.0f, 440.0f, 38.5f);
    // pips wound against the face so that they stay open under non-zero winding
    const float pips[][2] = { { 122, 122 }, { 390, 122 }, { 256, 256 }, { 122, 390 }, { 390, 390 } };
    for (const auto& c : pips)
    {
        constexpr int steps = 48;
        for (int i = 0; i <= steps; ++i)
        {
            // The minus sign sets the pips' direction; turned the other way, they would be filled
            // in with the face. The last step repeats the first point to complete the circle.
            const float a = -juce::MathConstants<float>::twoPi * (float) i / (float) steps;
            const float x = c[0] + 50.0f * std::cos (a), y = c[1] + 50.0f * std::sin (a);
            if (i == 0)
                p.startNewSubPath (x, y);
            else
                p.lineTo (x, y);
        }
        p.closeSubPath();
    }
    return p;
}
