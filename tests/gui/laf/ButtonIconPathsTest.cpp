/*
 * Pins the geometry of the icon sets: path elements of the LFO shapes, bounds of the mode and
 * utility icons, and points that must lie inside or outside the filled areas. Two helpers walk a
 * path to read one element's point or to count the elements. Box checks catch a scaled or shifted
 * icon, while contains() and pixel checks catch a flipped icon or a closed hole, which a box
 * cannot show. The overlap test paints icons into a small image and reads coverage from the alpha.
 */
#include <gtest/gtest.h>

#include "gui/laf/LfoShapeIconSet.h"
#include "gui/laf/ModeIconPaths.h"
#include "gui/laf/UtilityIconPaths.h"

namespace
{
// Walks the path from its start, since the elements have no random access. For a curve, x1/y1 is
// the first control point and not the end point, so the expected values are tied to the element
// type as well as to the shape.
juce::Point<float> pointAt (const juce::Path& p, int index)
{
    juce::Path::Iterator it (p);
    for (int i = 0; it.next(); ++i)
        if (i == index)
            return { it.x1, it.y1 };
    // An index past the end gives a point far outside the icons' box, so a path that became too
    // short fails the coordinate check.
    return { -1000.0f, -1000.0f };
}

// Sub-path starts and closings count as elements too, so closing a shape that was open raises its
// count by one.
int elementCount (const juce::Path& p)
{
    juce::Path::Iterator it (p);
    int n = 0;
    while (it.next())
        ++n;
    return n;
}
} // namespace

TEST (LfoShapeIconSet, IconsOnTheHundredBox)
{
    const LfoShapeIconSet set;
    struct Case { int icon, element; float x, y; };
    // Shapes run between y = 93 (low) and y = 20 (high). The steps divide that span of 73: icon 6
    // has its middle level at 93 - 36.5 = 56.5, and icon 7 steps by 73 / 3 = 24.3333 to 68.6666,
    // 44.3333 and 20. Element indices start at 0 with the first point.
    const Case cases[] = {
        { 0, 0, -11.0f, 93.0f },   { 0, 51, 50.0f, 0.0f },     { 0, 100, 109.78f, 90.08f }, // "Sin": half a period
        { 1, 0, 0.0f, 93.0f },     { 1, 1, 50.0f, 20.0f },     { 1, 2, 100.0f, 93.0f },
        { 2, 0, 0.0f, 93.0f },     { 2, 1, 100.0f, 20.0f },
        { 3, 0, 0.0f, 93.0f },     { 3, 49, 49.0f, 58.297f },  { 3, 50, 50.0f, 56.5f },    { 3, 99, 99.0f, 20.002f },
        { 4, 1, 25.0f, 37.0f },    { 4, 2, 75.0f, 76.0f },     { 4, 3, 100.0f, 20.0f },
        { 5, 0, 10.0f, 85.0f },    { 5, 2, 50.0f, 25.0f },     { 5, 3, 90.0f, 25.0f },
        { 6, 1, 33.3333f, 93.0f }, { 6, 3, 66.6666f, 56.5f },  { 6, 5, 100.0f, 20.0f },
        { 7, 2, 25.0f, 68.6666f }, { 7, 4, 50.0f, 44.3333f },  { 7, 6, 75.0f, 20.0f },     { 7, 7, 100.0f, 20.0f },
    };
    for (const auto& c : cases)
    {
        const auto p = pointAt (set.get (c.icon), c.element);
        EXPECT_NEAR (p.x, c.x, 0.01f) << c.icon << " " << c.element;
        EXPECT_NEAR (p.y, c.y, 0.01f) << c.icon << " " << c.element;
    }
    // Needs one entry per icon in index order, because the loop below is bounded by numIcons and
    // not by this array.
    const int counts[] = { 101, 3, 2, 100, 4, 4, 6, 8 };
    for (int i = 0; i < LfoShapeIconSet::numIcons; ++i)
        EXPECT_EQ (elementCount (set.get (i)), counts[i]) << i;
    // Indices on either side of the range fall back to icon 0. The count is enough to tell, as no
    // other icon has 101 elements.
    EXPECT_EQ (elementCount (set.get (-1)), 101);
    EXPECT_EQ (elementCount (set.get (8)), 101);
}

TEST (ModeIconPaths, IconsKeepTheirBoxes)
{
    struct Case { const char* name; juce::Path icon; juce::Rectangle<float> box; };
    // Boxes are x, y, width, height in each icon's own units. getBounds() takes in the control
    // points of curves, so a box can be larger than the visible outline.
    const Case cases[] = {
        { "phase", ModeIconPaths::phase(), { -1.95f, -1.95f, 277.25f, 275.3f } },
        { "squared", ModeIconPaths::squared(), { 0.25f, 0.0f, 61.49f, 51.98f } },
        { "fuel pump", ModeIconPaths::fuelPump(), { 29.69f, -0.82f, 240.94f, 300.32f } },
        { "plug joined", ModeIconPaths::plugJoined(), { 0.0f, 169.72f, 512.0f, 172.56f } },
        { "plug apart", ModeIconPaths::plugApart(), { 0.0f, 99.64f, 512.0f, 158.03f } },
        { "once", ModeIconPaths::pathOnce(), { 0.0f, 0.0f, 448.0f, 768.0f } },
        { "loop", ModeIconPaths::pathLoop(), { 0.0f, 0.0f, 34.83f, 41.17f } },
        { "back and forth", ModeIconPaths::pathBackForth(), { 0.0f, 0.0f, 46.5f, 44.0f } },
        { "link", ModeIconPaths::link(), { -2.48f, -2.68f, 516.97f, 517.35f } },
        { "right chevron", ModeIconPaths::rightChevron(), { 0.0f, 0.0f, 346.0f, 582.0f } },
        { "left chevron", ModeIconPaths::leftChevron(), { 0.0f, 0.0f, 346.0f, 582.0f } },
    };
    for (const auto& c : cases)
    {
        const auto b = c.icon.getBounds();
        EXPECT_NEAR (b.getX(), c.box.getX(), 0.05f) << c.name;
        EXPECT_NEAR (b.getY(), c.box.getY(), 0.05f) << c.name;
        EXPECT_NEAR (b.getWidth(), c.box.getWidth(), 0.05f) << c.name;
        EXPECT_NEAR (b.getHeight(), c.box.getHeight(), 0.05f) << c.name;
    }
    // Upper arrow points right, lower one left.
    const auto bf = ModeIconPaths::pathBackForth();
    // Each arrow is probed by a point in its filled part and by a corner of the box that must stay
    // empty; the box check above would also pass for a mirrored icon.
    EXPECT_TRUE (bf.contains (39.0f, 11.0f));
    EXPECT_FALSE (bf.contains (2.0f, 2.0f));
    EXPECT_TRUE (bf.contains (7.5f, 33.0f));
    EXPECT_FALSE (bf.contains (44.5f, 42.0f));
}

TEST (ModeIconPaths, OverlappingPartsStayFilledAndCutOutsStayOpen)
{
    auto render = [] (const juce::Path& icon)
    {
        // The image starts out fully transparent, so after the white fill a pixel's alpha is the
        // icon's coverage there: 255 inside, 0 in a hole or outside.
        juce::Image image (juce::Image::ARGB, 100, 100, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.fillPath (icon, icon.getTransformToScaleToFit ({ 0.0f, 0.0f, 100.0f, 100.0f }, true));
        return image;
    };
    // The bar runs unbroken across the ring, from the lower left to the upper right.
    const auto phase = render (ModeIconPaths::phase());
    // Follows the anti-diagonal from (8, 91) to (91, 8). An even-odd fill would leave holes where
    // bar and ring overlap, and the alpha would drop there.
    for (int i = 8; i <= 91; ++i)
        EXPECT_EQ (phase.getPixelAt (i, 99 - i).getAlpha(), 255) << i;
    EXPECT_EQ (phase.getPixelAt (35, 35).getAlpha(), 0); // inside the ring, off the bar

    // The pump's window is open; the hose meets the body without a gap.
    const auto pumpIcon = ModeIconPaths::fuelPump();
    const auto pump = render (pumpIcon);
    // Must be the same fit as in render(), or the probes below would hit the wrong pixels.
    const auto toImage = pumpIcon.getTransformToScaleToFit ({ 0.0f, 0.0f, 100.0f, 100.0f }, true);
    auto at = [&] (float x, float y)
    {
        // Changes x and y in place, which is why they are taken by value. The window probe (115,
        // 67) is scaled by 100 / 300.32 and centred across, giving about (38.3, 22.6), which is
        // read as pixel (38, 22).
        toImage.transformPoint (x, y);
        return pump.getPixelAt ((int) x, (int) y).getAlpha();
    };
    EXPECT_EQ (at (115.0f, 67.0f), 0);    // window
    EXPECT_EQ (at (115.0f, 180.0f), 255); // body
    EXPECT_EQ (at (192.0f, 212.0f), 255); // where the hose leaves the body
    EXPECT_EQ (at (246.0f, 150.0f), 255); // hose rising
    EXPECT_EQ (at (220.0f, 150.0f), 0);   // between body and hose

    // The rotation arrow: a ring with its head at the upper right and the gap on the right.
    const auto arrow = ModeIconPaths::clockwiseArrow();
    // The ring probes lie 7 units from the centre (8.105, 8.646): below, to the left and, for the
    // gap, to the right. The same radius has to be filled in two directions and open in the third.
    EXPECT_TRUE (arrow.contains (8.105f, 15.646f));  // bottom of the ring
    EXPECT_TRUE (arrow.contains (1.105f, 8.646f));   // left of the ring
    EXPECT_FALSE (arrow.contains (8.105f, 8.646f));  // centre
    EXPECT_FALSE (arrow.contains (15.105f, 8.646f)); // the gap on the right
    EXPECT_TRUE (arrow.contains (15.6f, 6.0f));      // the head's tip corner
    const auto box = arrow.getBounds();
    EXPECT_NEAR (box.getRight(), 16.105f, 0.01f);
    EXPECT_NEAR (box.getY(), 0.646f, 0.01f);
    EXPECT_NEAR (box.getX(), 0.105f, 0.01f);
    EXPECT_NEAR (box.getBottom(), 16.646f, 0.01f);
}

TEST (UtilityIconPaths, ShapesKeepTheirBoxesAndCutOuts)
{
    struct Case { const char* name; juce::Path icon; float w, h; };
    // Only width and height are listed, because these icons must start at the origin.
    const Case cases[] = {
        { "eye", UtilityIconPaths::eye(), 37.0f, 26.0f },
        { "cross", UtilityIconPaths::cross(), 192.0f, 192.0f },
        { "up chevron", UtilityIconPaths::upChevron(), 580.0f, 347.0f },
        { "down chevron", UtilityIconPaths::downChevron(), 580.0f, 347.0f },
        { "bookmark", UtilityIconPaths::bookmark(), 437.0f, 513.0f },
        { "up arrow", UtilityIconPaths::upArrow(), 400.0f, 480.0f },
        { "folder", UtilityIconPaths::folder(), 515.0f, 335.0f },
        { "thin right", UtilityIconPaths::thinRightChevron(), 12.7f, 20.9f },
        { "thin left", UtilityIconPaths::thinLeftChevron(), 12.7f, 20.9f },
    };
    for (const auto& c : cases)
    {
        const auto b = c.icon.getBounds();
        EXPECT_NEAR (b.getX(), 0.0f, 0.01f) << c.name;
        EXPECT_NEAR (b.getY(), 0.0f, 0.01f) << c.name;
        EXPECT_NEAR (b.getWidth(), c.w, 0.01f) << c.name;
        EXPECT_NEAR (b.getHeight(), c.h, 0.01f) << c.name;
    }

    const auto eye = UtilityIconPaths::eye();
    // Probes run along the middle row, y = 26 / 2, from the left corner to the centre at x = 37 /
    // 2, crossing outline, gap, ring and hole in turn.
    EXPECT_TRUE (eye.contains (1.5f, 13.0f));     // almond outline
    EXPECT_FALSE (eye.contains (7.0f, 13.0f));    // between outline and iris
    EXPECT_TRUE (eye.contains (12.5f, 13.0f));    // iris ring
    EXPECT_FALSE (eye.contains (18.5f, 13.0f));   // centre

    const auto cross = UtilityIconPaths::cross();
    EXPECT_TRUE (cross.contains (96.0f, 96.0f));
    // Halfway along the top side, between two arms of the cross.
    EXPECT_FALSE (cross.contains (96.0f, 20.0f));

    const auto up = UtilityIconPaths::upChevron(), down = UtilityIconPaths::downChevron();
    // Both chevrons have the same box, so the tip tells them apart. The probes are on the centre
    // line, 30 units from the top and from the bottom (347 - 30 = 317).
    EXPECT_TRUE (up.contains (290.0f, 30.0f));    // tip at the top
    EXPECT_FALSE (up.contains (290.0f, 317.0f));
    EXPECT_TRUE (down.contains (290.0f, 317.0f)); // tip at the bottom
    EXPECT_FALSE (down.contains (290.0f, 30.0f));

    const auto bookmark = UtilityIconPaths::bookmark();
    EXPECT_TRUE (bookmark.contains (40.0f, 100.0f));
    EXPECT_FALSE (bookmark.contains (218.5f, 196.0f)); // the star is cut out
    EXPECT_FALSE (bookmark.contains (218.5f, 480.0f)); // the V notch

    const auto arrow = UtilityIconPaths::upArrow();
    // The two probes at x = 10 bracket the lower edge of the head, which must lie between y = 295
    // and y = 305.
    EXPECT_TRUE (arrow.contains (10.0f, 295.0f));  // the head spans the width
    EXPECT_FALSE (arrow.contains (10.0f, 305.0f)); // the stem is narrower
    EXPECT_TRUE (arrow.contains (200.0f, 470.0f));

    const auto folder = UtilityIconPaths::folder();
    EXPECT_TRUE (folder.contains (300.0f, 70.0f));  // back
    EXPECT_TRUE (folder.contains (300.0f, 250.0f)); // front
    EXPECT_FALSE (folder.contains (300.0f, 118.0f)); // the gap between them

    // The tips are mirrored in the 12.7 wide box: 12.7 - 11.5 = 1.2, at half the height of 20.9.
    // The last check fails if the right chevron were to point left.
    EXPECT_TRUE (UtilityIconPaths::thinRightChevron().contains (11.5f, 10.45f));
    EXPECT_TRUE (UtilityIconPaths::thinLeftChevron().contains (1.2f, 10.45f));
    EXPECT_FALSE (UtilityIconPaths::thinRightChevron().contains (1.2f, 10.45f));
}
