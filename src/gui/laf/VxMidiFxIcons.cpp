/*
 * Builds button icons as filled outlines and paints them. Each builder returns a new path in its
 * own coordinates, with lines already turned into outlines and holes cut by opposite winding.
 * drawIconInButton() works out the box and colour from the button and passes the path to
 * fillInto(), which scales it by its bounds, so a design may lie anywhere, even at negative
 * coordinates. drawPlainBackground() is a separate step that has to come first, as it fills the
 * whole clip area.
 */
#include "gui/laf/VxMidiFxIcons.h"

#include "gui/laf/IconPathTools.h"
#include "gui/laf/VxStyleProperties.h"

namespace
{
// A rectangle wound against addRectangle, so under the non-zero rule it cuts
// a hole into a shape it lies in.
void addHole (juce::Path& p, float x, float y, float w, float h)
{
    // Runs right along the bottom, up, then left along the top. Inside a shape the two windings
    // add up to 0, which leaves the area unfilled.
    p.startNewSubPath (x, y + h);
    p.lineTo (x + w, y + h);
    p.lineTo (x + w, y);
    p.lineTo (x, y);
    p.closeSubPath();
}

juce::Path padlock (bool closed)
{
    juce::Path p;
    p.addRoundedRectangle (10.0f, 44.0f, 80.0f, 56.0f, 8.0f);

    juce::Path shackle;
    // Closed, the legs stand at x = 26 and 74, both above the body, which spans 10 to 90. Open,
    // the shackle moves right by 34: the left leg at 60 still meets the body, while the right one
    // at 108 hangs beside it and ends higher.
    const float right = closed ? 74.0f : 108.0f;
    const float left = closed ? 26.0f : 60.0f;
    shackle.startNewSubPath (left, 40.0f);
    shackle.lineTo (left, 30.0f);
    shackle.cubicTo (left, 4.0f, right, 4.0f, right, 30.0f);
    shackle.lineTo (right, closed ? 40.0f : 34.0f);
    p.addPath (IconPathTools::stroked (shackle, 10.0f, juce::PathStrokeType::rounded));

    addHole (p, 46.0f, 60.0f, 8.0f, 24.0f); // keyhole
    p.setUsingNonZeroWinding (true);
    return p;
}
} // namespace

juce::Path VxMidiFxIcons::slideArrow()
{
    // Drawn as a U rising into a head that points up and right, then turned
    // back by the quarter-and-a-half turn that its look applies.
    juce::Path line;
    line.startNewSubPath (20.0f, 20.0f);
    line.cubicTo (20.0f, 84.0f, 78.0f, 84.0f, 80.0f, 32.0f);
    auto p = IconPathTools::stroked (line, 10.0f, juce::PathStrokeType::rounded);
    p.addTriangle (96.0f, 10.0f, 66.0f, 22.0f, 86.0f, 42.0f);
    p.setUsingNonZeroWinding (true);
    // The turn is about the origin, so the head's tip at (96, 10) lands near (-61, -75). That does
    // no harm, because fitting uses the path's bounds.
    p.applyTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::pi * 0.75f));
    return p;
}

juce::Path VxMidiFxIcons::closedPadlock()
{
    return padlock (true);
}

juce::Path VxMidiFxIcons::openPadlock()
{
    return padlock (false);
}

juce::Path VxMidiFxIcons::plug()
{
    juce::Path p;
    // plug: body with two prongs, cable to the left
    p.addRoundedRectangle (14.0f, 30.0f, 26.0f, 40.0f, 4.0f);
    // The prongs are centred at y = 41 and 59, evenly about the cable's centre at 50. They end at
    // x = 52, and the socket starts at 64, so a gap of 12 remains visible.
    p.addRectangle (40.0f, 38.0f, 12.0f, 6.0f);
    p.addRectangle (40.0f, 56.0f, 12.0f, 6.0f);
    p.addRectangle (0.0f, 46.0f, 14.0f, 8.0f);
    // socket, apart from the plug, cable to the right
    p.addRoundedRectangle (64.0f, 30.0f, 26.0f, 40.0f, 4.0f);
    p.addRectangle (90.0f, 46.0f, 14.0f, 8.0f);
    p.setUsingNonZeroWinding (true);
    return p;
}

juce::Path VxMidiFxIcons::keyboard()
{
    juce::Path frame;
    frame.addRoundedRectangle (0.0f, 0.0f, 100.0f, 64.0f, 8.0f);
    // The opening is 84 wide, which gives four white keys of 21 each.
    addHole (frame, 8.0f, 8.0f, 84.0f, 48.0f);

    // Separators are centred on x = 29, 50 and 71, and the 12-wide black keys on the same lines.
    // They are wound like the frame, so inside the opening the sum is non-zero again and they are
    // filled.
    juce::Path keys;
    // white keys as the spaces between three separators, black keys on top
    for (int i = 1; i < 4; ++i)
        keys.addRectangle (8.0f + 21.0f * (float) i - 1.0f, 8.0f, 2.0f, 48.0f);
    for (int i = 0; i < 3; ++i)
        keys.addRectangle (8.0f + 21.0f * (float) (i + 1) - 6.0f, 8.0f, 12.0f, 28.0f);

    frame.addPath (keys);
    frame.setUsingNonZeroWinding (true);
    return frame;
}

juce::Path VxMidiFxIcons::metronome()
{
    juce::Path p;
    // trapezoid body with a window
    juce::Path body;
    body.startNewSubPath (36.0f, 4.0f);
    body.lineTo (64.0f, 4.0f);
    body.lineTo (88.0f, 100.0f);
    body.lineTo (12.0f, 100.0f);
    body.closeSubPath();
    // the window, wound the other way round
    body.startNewSubPath (42.0f, 16.0f);
    body.lineTo (30.0f, 72.0f);
    body.lineTo (70.0f, 72.0f);
    body.lineTo (58.0f, 16.0f);
    body.closeSubPath();

    // pendulum swung to the left, pivot near the base
    juce::Path rod;
    // The rod's tip at x = 22 sticks out beyond the body's slanted left side, which is at about
    // 31.5 at that height. The weight's centre (31, 43) lies almost on the rod, which passes x =
    // 31.5 there.
    rod.startNewSubPath (50.0f, 84.0f);
    rod.lineTo (22.0f, 22.0f);
    auto pendulum = IconPathTools::stroked (rod, 6.0f, juce::PathStrokeType::rounded);
    pendulum.addEllipse (24.0f, 36.0f, 14.0f, 14.0f);

    p.addPath (body);
    p.addPath (pendulum);
    p.setUsingNonZeroWinding (true);
    return p;
}

juce::Path VxMidiFxIcons::menuBars()
{
    juce::Path p;
    // A corner radius of half the bar height gives fully round ends. Bars start at y = 0, 34 and
    // 68.
    for (int i = 0; i < 3; ++i)
        p.addRoundedRectangle (0.0f, 34.0f * (float) i, 100.0f, 16.0f, 8.0f);
    p.setUsingNonZeroWinding (true);
    return p;
}

void VxMidiFxIcons::fillInto (juce::Graphics& g, juce::Path icon, juce::Rectangle<float> box, juce::Colour colour)
{
    if (box.getWidth() <= 0.0f || box.getHeight() <= 0.0f || icon.isEmpty())
        return;
    // The path was taken by value, so only this copy is scaled. A 100 x 64 icon in a 50 x 50 box
    // becomes 50 x 32, with 9 px free above and below.
    icon.applyTransform (icon.getTransformToScaleToFit (box, true));
    g.setColour (colour);
    g.fillPath (icon);
}

void VxMidiFxIcons::drawPlainBackground (juce::Graphics& g, juce::Button& button, bool highlighted)
{
    // Passing false keeps parent components out of the lookup: the colour comes from the button
    // itself or from its look.
    g.fillAll (button.findColour (juce::TextButton::buttonColourId, false));
    if (highlighted)
    {
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId, false));
        g.drawRect (button.getLocalBounds().toFloat(), 1.0f);
    }
}

void VxMidiFxIcons::drawIconInButton (juce::Graphics& g, juce::Button& button, juce::Path icon)
{
    auto box = juce::Rectangle<float> (1.0f, 1.0f, (float) juce::jmax (0, button.getWidth() - 2),
                                       (float) juce::jmax (0, button.getHeight() - 2));
    if (button.getProperties().contains ("reduce"))
    {
        // The inset comes from the height but is applied to all sides. A 32 x 32 button with
        // "reduce" at 0.1 gets r = 3 and a 24 x 24 box at (4, 4).
        const float r = (float) VxStyleProperties::readNumber (button, "reduce", 0.1) * (float) (button.getHeight() - 2);
        box = { box.getX() + r, box.getY() + r, juce::jmax (0.0f, box.getWidth() - 2.0f * r),
                juce::jmax (0.0f, box.getHeight() - 2.0f * r) };
    }
    const bool on = button.getToggleState();
    fillInto (g, std::move (icon), box,
              button.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId, false));
}
