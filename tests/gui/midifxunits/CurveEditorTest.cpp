// The velocity curve editor driven by mouse events, the curve tree it keeps,
// and the table that reaches the velocity model.

#include "gui/midifxunits/MidiFxUnitFixture.h"

namespace
{
using MidiFxUnitPanels = torvin_test::MidiFxUnitFixture;

// Opens the velocity unit with an editor of 200 by 200 pixels, so a pixel divided by 200 is a
// point's factor. yfactor counts down from the top: 0 is the upper edge and 1 the lower one.
struct CurveFixture : public MidiFxUnitPanels
{
    void SetUp() override
    {
        MidiFxUnitPanels::SetUp();
        velo->setSize (300, 200);
        ed().setSize (200, 200);
    }

    // The editor belongs to velo, so the reference is dead once velo has been reset.
    VxEnvPointsControlField& ed() { return velo->curveEditor(); }
    // A ValueTree is a handle to shared data, so the copy returned here shows the live tree.
    juce::ValueTree tree() { return processor->veloCurveTree; }

    void press (juce::Point<int> p, juce::ModifierKeys mods) { ed().mouseDown (mouseAt (ed(), p, mods)); }
    // The left button is held for every drag; press decides which button began the gesture.
    void drag (juce::Point<int> p) { ed().mouseDrag (mouseAt (ed(), p, left())); }
    void release (juce::Point<int> p) { ed().mouseUp (mouseAt (ed(), p, {})); }

    juce::Point<float> centreOf (int i) { return ed().points[i]->getBounds().toFloat().getCentre(); }

    // Takes var values so that a test can pass numbers or the kind of text that XML delivers,
    // "nan" included.
    static juce::ValueTree point (const juce::var& x, const juce::var& y, const juce::var& flag)
    {
        juce::ValueTree p ("point1");
        p.setProperty ("xfactor", x, nullptr);
        p.setProperty ("yfactor", y, nullptr);
        p.setProperty ("breakflag", flag, nullptr);
        return p;
    }
};
} // namespace

TEST_F (CurveFixture, DefaultCurveGivesTheDiagonalTable)
{
    ASSERT_EQ (ed().points.size(), 2);
    ASSERT_EQ (tree().getNumChildren(), 2);
    torvin_test::deliverPending();
    ed().flushPendingTable(); // nothing painted yet: nothing due
    juce::Image image (juce::Image::ARGB, 200, 200, true);
    juce::Graphics g (image);
    // Painting is what makes a table due, so it has to come before the update.
    ed().paint (g);
    ed().updateCurveTable();
    // The table rises from about 0 to 1: at 512 the expected value is 514 / 1029, close to 0.5.
    // The tolerance leaves room for reading the curve off a drawn line.
    for (int i : { 0, 100, 512, 1023 })
        EXPECT_NEAR (ed().table[(size_t) i], (i + 2) / 1029.0, 0.012) << i;
}

TEST_F (CurveFixture, RightClicksAddCycleAndDeletePoints)
{
    // (100, 40) in a 200 pixel square gives the factors 0.5 and 0.2. A new point starts as a break
    // point.
    press ({ 100, 40 }, right());
    release ({ 100, 40 });
    ASSERT_EQ (ed().points.size(), 3);
    ASSERT_EQ (tree().getNumChildren(), 3);
    EXPECT_NEAR ((double) tree().getChild (1)["xfactor"], 0.5, 0.01);
    EXPECT_NEAR ((double) tree().getChild (1)["yfactor"], 0.2, 0.01);
    EXPECT_TRUE (ed().points[1]->isBreakPoint());

    // Read once and used for both clicks: the first turns the break point into a curve point, the
    // second deletes it, and neither moves it beforehand.
    const auto at = ed().points[1]->getBounds().getCentre();
    press (at, right());
    EXPECT_FALSE (ed().points[1]->isBreakPoint());
    EXPECT_EQ (ed().points[1]->getTooltip(), "Curve point, right-click > delete");
    EXPECT_FALSE ((bool) tree().getChild (1)["breakflag"]);

    press (at, right());
    EXPECT_EQ (ed().points.size(), 2);
    EXPECT_EQ (tree().getNumChildren(), 2);

    // The ends are neither cycled nor deleted.
    press (ed().points[0]->getBounds().getCentre(), right());
    press (ed().points[1]->getBounds().getCentre(), right());
    EXPECT_EQ (ed().points.size(), 2);
    EXPECT_TRUE (ed().points[0]->isBreakPoint());
}

TEST_F (CurveFixture, DraggingKeepsEndsOnTheirEdgesAndTreeInOrder)
{
    const auto start = ed().points[0]->getBounds().getCentre();
    press (start, left());
    // The sideways part of the drag must be ignored, as the start point keeps x at 0. It begins at
    // the bottom, so 60 pixels up gives 140 / 200 = 0.7.
    drag (start + juce::Point<int> (80, -60));
    release (start + juce::Point<int> (80, -60));
    EXPECT_NEAR (centreOf (0).x, 0.0f, 1.0f);
    EXPECT_NEAR (ed().points[0]->yFactor, 0.7f, 0.02f);
    EXPECT_NEAR ((double) tree().getChild (0)["yfactor"], 0.7, 0.02);
    EXPECT_EQ ((double) tree().getChild (0)["xfactor"], 0.0);

    // Two middle points; the first dragged past the second.
    press ({ 60, 100 }, right());
    release ({ 60, 100 });
    press ({ 120, 100 }, right());
    release ({ 120, 100 });
    ASSERT_EQ (tree().getNumChildren(), 4);
    press ({ 60, 100 }, left());
    // The first middle point goes from 60 to 170, past the one at 120. Afterwards the tree must
    // hold 120 / 200 = 0.6 ahead of 170 / 200 = 0.85.
    drag ({ 170, 150 });
    release ({ 170, 150 });
    EXPECT_NEAR ((double) tree().getChild (1)["xfactor"], 0.6, 0.02);
    EXPECT_NEAR ((double) tree().getChild (2)["xfactor"], 0.85, 0.02);
    // The editor's point list has to be sorted in step with the tree, since both are used by the
    // same index.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR ((double) tree().getChild (i)["xfactor"], ed().points[i]->xFactor, 1.0e-6);

    // A middle point cannot leave the area; a curve point stops at 0.005.
    press ({ 120, 100 }, left());
    drag ({ -80, 400 });
    release ({ -80, 400 });
    // The point now shares x = 0 with the start point but must keep its place behind it.
    ASSERT_EQ (ed().indexOf (ed().points[1]), 1);
    EXPECT_EQ (ed().points[1]->xFactor, 0.0f);
    EXPECT_EQ (ed().points[1]->yFactor, 1.0f);
}

TEST_F (CurveFixture, StoredPointsAreFiniteAndWithinTheArea)
{
    juce::ValueTree stored ("velocurve");
    stored.appendChild (point ("0", "1", "1"), nullptr);
    // Text such as "nan" and "inf" can come from a stored file; a value that is not finite must
    // not reach the drawing or the table.
    stored.appendChild (point ("nan", "inf", "0"), nullptr);
    // Finite but outside 0 to 1 on both axes, so this point tests the limits alone.
    stored.appendChild (point ("1.7", "-3", "0"), nullptr);
    stored.appendChild (point ("1", "0", "0"), nullptr);
    juce::ValueTree unit ("MidiFX_Velocity");
    unit.appendChild (stored, nullptr);
    velo->loadUnitState (unit);

    ASSERT_EQ (ed().points.size(), 4);
    for (auto* p : ed().points)
    {
        EXPECT_TRUE (std::isfinite (p->xFactor) && std::isfinite (p->yFactor));
        EXPECT_GE (p->xFactor, 0.0f);
        EXPECT_LE (p->xFactor, 1.0f);
        EXPECT_GE (p->yFactor, 0.0f);
        EXPECT_LE (p->yFactor, 1.0f);
    }
    EXPECT_FALSE (ed().points[1]->isBreakPoint());
    EXPECT_TRUE (ed().points[3]->isBreakPoint()); // the end is always a break point
}

TEST_F (CurveFixture, ACurveWithFewerThanTwoPointsGetsTheDefaults)
{
    // With one stored point the defaults replace it; it is not kept as a third point between the
    // new ends.
    for (int n : { 0, 1 })
    {
        juce::ValueTree stored ("velocurve");
        for (int i = 0; i < n; ++i)
            stored.appendChild (point ("0.5", "0.5", "1"), nullptr);
        juce::ValueTree unit ("MidiFX_Velocity");
        unit.appendChild (stored, nullptr);
        velo->loadUnitState (unit);
        ASSERT_EQ (ed().points.size(), 2) << n;
        EXPECT_EQ (ed().points[0]->kind, ControlPoint::startPoint);
        EXPECT_EQ (ed().points[1]->kind, ControlPoint::endPoint);
        EXPECT_EQ (tree().getNumChildren(), 2);
        EXPECT_EQ ((double) tree().getChild (1)["xfactor"], 1.0);
    }
}

TEST_F (CurveFixture, PointsReadBackFromXmlAreTheSame)
{
    press ({ 50, 150 }, right());
    release ({ 50, 150 });
    // Turns the new break point into a curve point, so the round trip has to carry a flag of each
    // kind.
    press (ed().points[1]->getBounds().getCentre(), right());
    const auto xml = tree().createXml()->toString();
    std::vector<std::tuple<float, float, bool>> before;
    for (auto* p : ed().points)
        before.emplace_back (p->xFactor, p->yFactor, p->isBreakPoint());

    // Puts the two default points back first, so the three compared below must come from the XML.
    velo->initialiseUnit();
    ASSERT_EQ (ed().points.size(), 2);
    juce::ValueTree unit ("MidiFX_Velocity");
    unit.appendChild (juce::ValueTree::fromXml (xml), nullptr);
    velo->loadUnitState (unit);
    ASSERT_EQ (ed().points.size(), (int) before.size());
    for (int i = 0; i < ed().points.size(); ++i)
    {
        EXPECT_NEAR (ed().points[i]->xFactor, std::get<0> (before[(size_t) i]), 1.0e-6);
        EXPECT_NEAR (ed().points[i]->yFactor, std::get<1> (before[(size_t) i]), 1.0e-6);
        EXPECT_EQ (ed().points[i]->isBreakPoint(), std::get<2> (before[(size_t) i]));
    }
}

TEST_F (CurveFixture, TableReachesTheModelAfterItsDelay)
{
    juce::Image image (juce::Image::ARGB, 200, 200, true);
    juce::Graphics g (image);
    ed().paint (g);
    MidiFxVeloData::Curve taken {};
    // Directly after painting nothing has been handed over yet, as the table waits for its delay.
    EXPECT_FALSE (processor->midiFxModels.velo.takeCurve (taken));
    // The successful call in the poll fills taken; the check below uses that copy and does not ask
    // the model again.
    ASSERT_TRUE (torvin_test::pumpUntil ([&] { return processor->midiFxModels.velo.takeCurve (taken); }, 10000));
    EXPECT_NEAR (taken[512], 514.0 / 1029.0, 0.012);
}

TEST_F (CurveFixture, ClosingWithinTheHandOverDelayStillHandsTheCurveOver)
{
    // Draw a flat curve at 0.25, paint it, and close the panel at once.
    juce::ValueTree stored ("velocurve");
    // Both ends lie at 0.75 from the top, which is a level of 1 - 0.75 = 0.25 in the table.
    stored.appendChild (point (0.0, 0.75, true), nullptr);
    stored.appendChild (point (1.0, 0.75, true), nullptr);
    juce::ValueTree unit ("MidiFX_Velocity");
    unit.appendChild (stored, nullptr);
    velo->loadUnitState (unit);
    juce::Image image (juce::Image::ARGB, 200, 200, true);
    juce::Graphics g (image);
    ed().paint (g);

    // Destroys the panel while the table is still waiting. No messages are pumped after this, so
    // the hand-over must happen during destruction.
    velo.reset();
    MidiFxVeloData::Curve taken {};
    ASSERT_TRUE (processor->midiFxModels.velo.takeCurve (taken));
    EXPECT_NEAR (taken[10], 0.25f, 0.01f);
    EXPECT_NEAR (taken[1000], 0.25f, 0.01f);
}

TEST_F (CurveFixture, TheEngineNeverWaitsForTheHandOver)
{
    // While the message thread holds the model's lock the engine's take-over
    // fails at once instead of waiting.
    processor->midiFxModels.velo.setCurve (ed().table.data(), 1024);
    const juce::ScopedLock held (processor->midiFxModels.velo.lock);
    // Starts as true, so the test passes only if the other thread really wrote false.
    std::atomic<bool> took { true };
    // A second thread is needed because a JUCE CriticalSection lets its own holder in again.
    std::thread audio ([&] {
        MidiFxVeloData::Curve c {};
        took = processor->midiFxModels.velo.takeCurve (c);
    });
    // Joined while the lock is still held: a take-over that waited for the lock would hang here.
    audio.join();
    EXPECT_FALSE (took.load());
}

TEST_F (CurveFixture, CurveEditsAreUndoable)
{
    auto& undo = processor->undoManager;
    press ({ 100, 100 }, right());
    release ({ 100, 100 });
    ASSERT_EQ (tree().getNumChildren(), 3);
    const auto at = ed().points[1]->getBounds().getCentre();
    press (at, right());
    ASSERT_FALSE ((bool) tree().getChild (1)["breakflag"]);

    // Takes back the change of the flag alone; adding the point was an earlier step and stays.
    ASSERT_TRUE (undo.undo());
    EXPECT_TRUE ((bool) tree().getChild (1)["breakflag"]);

    ed().resetToDefaults();
    EXPECT_EQ (tree().getNumChildren(), 2);
    // One undo must bring back all three points, so the reset has to count as a single step.
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (tree().getNumChildren(), 3);
}
