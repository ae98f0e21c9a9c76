/*
 * Pins the geometry of the envelope drawing with worked numbers. The curve component turns its
 * size into a box, and its knob and shape values into a path inside that box. Some tests set the
 * size and read the box; others fill in the box by hand and read the path, which keeps the two
 * steps apart. A counter of curve computations shows when work is skipped, and the background
 * component is checked for its number, colours and empty size.
 */
#include <gtest/gtest.h>

#include "gui/envelope/EnvDispBg.h"
#include "gui/envelope/EnvGraphComp.h"

namespace
{
// Returns where the segments end: x1, y1 for a move or a line, but x3, y3 for a cubic, whose first
// two pairs are control points. Other elements add no point.
std::vector<juce::Point<float>> endPoints (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it (path);
    while (it.next())
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.push_back ({ it.x1, it.y1 });
        else if (it.elementType == juce::Path::Iterator::cubicTo)
            points.push_back ({ it.x3, it.y3 });
    }
    return points;
}

TEST (EnvGraphComp, CurveBoxTable)
{
    struct Case
    {
        int w, h;
        float left, top, width, height;
    };
    const Case cases[] = {
        { 200, 100, 4.97f, 10.5642f, 190.06f, 84.7316f },
        { 100, 40, 4.0f, 4.6902f, 92.0f, 32.2796f },
        { 5, 5, 4.0f, 4.0f, 0.0f, 0.0f }, // below 6 x 6 every size clamps to 0
        { 0, 0, 4.0f, 2.0f, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        EnvGraphComp graph;
        // JUCE calls resized only when the size changes, and a new component is normally 0 x 0.
        // Passing through a larger size first makes the 0 x 0 case run the layout too.
        graph.setSize (c.w + 10, c.h + 10);
        graph.setSize (c.w, c.h);
        EXPECT_NEAR (graph.boxLeft, c.left, 1e-3f) << c.w;
        EXPECT_NEAR (graph.boxTop, c.top, 1e-3f) << c.w;
        EXPECT_NEAR (graph.boxWidth, c.width, 1e-3f) << c.w;
        EXPECT_NEAR (graph.boxHeight, c.height, 1e-3f) << c.w;
        EXPECT_FLOAT_EQ (graph.boxBottom, graph.boxTop + graph.boxHeight);
        EXPECT_FALSE (std::isnan (graph.buildCurvePath().getBounds().getWidth()));
    }
}

TEST (EnvGraphComp, SegmentEndsFollowTheKnobValues)
{
    EnvGraphComp graph;
    graph.boxLeft = 10.0f;
    graph.boxTop = 20.0f;
    graph.boxWidth = 300.0f;
    graph.boxHeight = 100.0f;
    graph.boxBottom = 120.0f;

    struct Case
    {
        float a, d, s, r;
        std::vector<juce::Point<float>> ends; // start, attack, decay, sustain, release
    };
    // Attack, decay and release each span up to 0.333333 of the width, here 99.9999. In the second
    // case the peak is at x = 10 + 99.9999, and the decay ends at x = 209.9998, y = 120 - 0.5 x
    // 100 = 70. The sustain ends at 209.9998 in each case, so a short attack and decay leave a
    // longer flat part.
    const Case cases[] = {
        { 0, 0, 1, 0, { { 10, 120 }, { 10, 20 }, { 10, 20 }, { 209.9998f, 20 }, { 209.9998f, 120 } } },
        { 1, 1, 0.5f, 1, { { 10, 120 }, { 109.9999f, 20 }, { 209.9998f, 70 }, { 209.9998f, 70 }, { 309.9997f, 120 } } },
        { 0.5f, 0.5f, 0, 0.5f, { { 10, 120 }, { 59.99995f, 20 }, { 109.9999f, 120 }, { 209.9998f, 120 }, { 259.9997f, 120 } } },
    };
    for (const auto& c : cases)
    {
        graph.attack = c.a;
        graph.decay = c.d;
        graph.sustain = c.s;
        graph.release = c.r;
        const auto ends = endPoints (graph.buildCurvePath());
        ASSERT_EQ (ends.size(), c.ends.size());
        for (size_t i = 0; i < ends.size(); ++i)
        {
            EXPECT_NEAR (ends[i].x, c.ends[i].x, 1e-3f) << c.a << " point " << i;
            EXPECT_NEAR (ends[i].y, c.ends[i].y, 1e-3f) << c.a << " point " << i;
        }
    }
}

TEST (EnvGraphComp, ShapeBlendsSetTheControlPoints)
{
    EnvGraphComp graph;
    // With the left edge at 0 and attack 1, the attack ends at x = 99.9999, so the second control
    // point's x is that times the blend: about 0.005 for shape 1 and 90 for shape 0.
    graph.boxLeft = 0.0f;
    graph.boxTop = 20.0f;
    graph.boxWidth = 300.0f;
    graph.boxHeight = 100.0f;
    graph.boxBottom = 120.0f;
    graph.attack = 1.0f;

    for (auto [shape, blend] : { std::pair { 1.0f, 0.00005f }, { 0.0f, 0.9f } })
    {
        graph.attackShape = shape;
        const auto path = graph.buildCurvePath();
        juce::Path::Iterator it (path);
        it.next(); // start
        it.next(); // attack
        ASSERT_EQ (it.elementType, juce::Path::Iterator::cubicTo);
        EXPECT_NEAR (it.x2, 99.9999f * blend, 1e-3f) << shape;
        EXPECT_FLOAT_EQ (it.y2, 10.0f) << "half of the top, not a blend towards it";
    }
}

TEST (EnvGraphComp, SameValuesComputeOnce)
{
    EnvGraphComp graph;
    graph.setSize (120, 60);
    // Read after setSize, so that anything computed during layout is not counted below.
    const int before = graph.curveComputations;
    graph.setCurveValues (0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f);
    graph.setCurveValues (0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f);
    EXPECT_EQ (graph.curveComputations, before + 1);
    EXPECT_EQ (graph.curve.getPath(), graph.buildCurvePath());

    graph.setColourTheme (3);
    // A theme change computes once more although the values are the same. The direct
    // buildCurvePath call above is not counted.
    EXPECT_EQ (graph.curveComputations, before + 2);
    EXPECT_EQ (graph.curveColour, graph.palette->getColour (24, 3).getARGB());
    EXPECT_FLOAT_EQ (graph.curve.getStrokeType().getStrokeThickness(), 1.3f);
}

TEST (EnvDispBg, NumberAndColours)
{
    for (int unit : { 0, 3 })
    {
        EnvDispBg bg;
        bg.unitIndex = unit;
        bg.setSize (200, 80);
        bg.setColourTheme (2);
        EXPECT_EQ (bg.group.getNumChildComponents(), 4);
        const auto box = bg.number.getPath().getBounds();
        EXPECT_FALSE (box.isEmpty()) << unit;
        // The number stays between 74 % and 98 % of the width less one pixel, 147.26 to 195.02
        // here, give or take half a pixel.
        EXPECT_GE (box.getX(), 0.74f * 199.0f - 0.5f);
        EXPECT_LE (box.getRight(), 0.98f * 199.0f + 0.5f);
        EXPECT_EQ (bg.face.getFill().colour, bg.palette->getColour (3, 2));
        EXPECT_EQ (bg.number.getFill().colour, bg.palette->getColour (24, 2).brighter (0.3f).withAlpha ((juce::uint8) 0xd9));
    }

    EnvDispBg tiny;
    tiny.setSize (10, 10);
    tiny.setSize (0, 0);
    EXPECT_EQ (tiny.group.getNumChildComponents(), 4);
    EXPECT_EQ (tiny.body.getPath().getBounds(), juce::Rectangle<float> (0.5f, 0.5f, 0.0f, 0.0f));
}
} // namespace
