/*
 * Follows a phase shape along its ways into the display: from the engine through a flag, and from
 * the XY editors through their reports until a note has started. The first tests use the display
 * classes alone with their own tree or data, the later ones the whole section, where mouse
 * handlers are called directly instead of going through a window. A drag ends at the parameters,
 * which the pad writes from a timer, so that test has to pump messages before it compares.
 */
#include "gui/osc/OscSectionFixture.h"

#include <cmath>

// The PD OSC display: its oscillator choice in "uistate", the engine's
// published shapes, the XY editors' reports before the first note, and a
// curve that stays finite at the breakpoint's extremes.
namespace
{
using torvin_test::OscSectionFixture;

TEST (PdOscDisplay, StoredOscillatorChoiceIsClamped)
{
    struct Case
    {
        juce::var stored;
        int shown;
    };
    // The choice is held to 0 or 1: -3 becomes 0 and 7 becomes 1. Text that is no number reads as
    // 0, and the void entry stands for a tree without the property.
    const Case cases[] = { { juce::var(), 0 }, { 1, 1 }, { -3, 0 }, { 7, 1 }, { "junk", 0 } };
    for (const auto& c : cases)
    {
        juce::ValueTree tree ("uistate");
        if (! c.stored.isVoid())
            tree.setProperty ("pddisposcindex", c.stored, nullptr);
        Torvin_PdDispPanel panel (nullptr, tree);
        EXPECT_EQ (panel.view.displayedOsc, c.shown) << c.stored.toString();
        EXPECT_TRUE (panel.selector.buttons[c.shown].getToggleState());
        // The corrected choice is written back, so a stored 7 is 1 in the tree once the panel has
        // been made.
        EXPECT_EQ ((int) tree.getProperty ("pddisposcindex"), c.shown);
    }
}

TEST (PdOscDisplay, ClickingASegmentStoresTheChoice)
{
    juce::ValueTree tree ("uistate");
    Torvin_PdDispPanel panel (nullptr, tree);
    panel.selector.buttons[1].triggerClick();
    // triggerClick only posts the click; without delivering the message the choice would still be
    // the old one.
    torvin_test::deliverPending();
    EXPECT_EQ (panel.view.displayedOsc, 1);
    // The choice is stored as a double although it is an index, so the type is checked apart from
    // the value.
    EXPECT_TRUE (tree.getProperty ("pddisposcindex").isDouble());
    EXPECT_EQ ((double) tree.getProperty ("pddisposcindex"), 1.0);
}

TEST (PdOscDisplay, TakesPublishedShapesOnlyWhenFlagged)
{
    OscData data;
    PdOscDisp view (&data);
    EXPECT_FALSE (view.pollPublishedShapes());
    data.units[1].pdDisplayYRange.store (2.5f);
    data.units[1].pdDisplayY.store (0.25f);
    data.units[1].pdDisplayX.store (0.75f);
    // The flag is raised last and with release order, so a reader that acquires it also sees the
    // three values stored before it.
    data.pdDisplayChanged.store (true, std::memory_order_release);
    EXPECT_TRUE (view.pollPublishedShapes());
    EXPECT_FLOAT_EQ (view.shapes[1].yMul, 2.5f);
    EXPECT_FLOAT_EQ (view.shapes[1].y, 0.25f);
    EXPECT_FLOAT_EQ (view.shapes[1].x, 0.75f);
    // A poll that takes the shapes clears the flag, which is why the next one reports nothing new.
    EXPECT_FALSE (data.pdDisplayChanged.load());
    EXPECT_FALSE (view.pollPublishedShapes());
}

TEST (PdOscDisplay, CurveStaysFiniteAtTheExtremes)
{
    const juce::Rectangle<float> plot (2.0f, 2.0f, 80.0f, 80.0f);
    const PdOscDisp::Shape shapes[] = { { 1, 0.5f, 0.5f }, { 1, 0.5f, 0.0f }, { 1, 0.5f, 1.0f }, { 0, 0, 0 }, { 5, 0.999f, 0.000001f } };
    for (const auto& s : shapes)
    {
        const auto path = PdOscDisp::computePdDisplayPath (s, plot);
        const auto b = path.getBounds();
        // An empty path has bounds of zero, which are finite and lie inside the grown plot, so it
        // would slip through both checks below.
        ASSERT_FALSE (path.isEmpty());
        EXPECT_TRUE (std::isfinite (b.getX()) && std::isfinite (b.getY()) && std::isfinite (b.getWidth()) && std::isfinite (b.getHeight()))
            << s.yMul << " " << s.y << " " << s.x;
        // Grown by 2, the plot runs from 0 to 84 on both axes, which allows the curve a small
        // overshoot.
        EXPECT_TRUE (plot.expanded (2.0f).contains (b)) << s.x;
    }
}

TEST_F (OscSectionFixture, XyReportsReachTheDisplayOnlyBeforeTheFirstNote)
{
    showMode (3);
    auto& view = section->pdOscPanel().display.view;
    setParameter ("synth_pdosc_x2", 0.3f);
    EXPECT_FLOAT_EQ (view.shapes[1].x, 0.3f);
    // A started voice ends the editors' say over the display: the later 0.8 must leave the shown
    // 0.3 in place.
    processor->synthGlobalData.lastStartedVoice.store (4);
    setParameter ("synth_pdosc_x2", 0.8f);
    EXPECT_FLOAT_EQ (view.shapes[1].x, 0.3f);
}

TEST (XyConstrainer, KeepsTheCentreInsideTheLimits)
{
    XyConstrainer c;
    c.limits = { 0, 0, 100, 80 };
    struct Case
    {
        juce::Rectangle<int> in, out;
    };
    // The centre is limited, not the edges, so half of the rectangle may stick out. A 10 wide one
    // pushed far right stops at 95, its centre on the limit of 100; one pushed far left stops at
    // -5. A rectangle without width passes through unchanged.
    const Case cases[] = {
        { { -30, -30, 10, 10 }, { -5, -5, 10, 10 } },
        { { 200, 200, 10, 10 }, { 95, 75, 10, 10 } },
        { { 40, 30, 10, 10 }, { 40, 30, 10, 10 } },
        { { 40, 30, 0, 10 }, { 40, 30, 0, 10 } },
    };
    for (const auto& k : cases)
    {
        auto r = k.in;
        c.checkBounds (r, {}, {}, false, false, false, false);
        EXPECT_EQ (r, k.out) << k.in.toString();
    }
}

// Builds a left or right button event for calling a handler directly. Both points are relative to
// the given component, and the event counts as dragged as soon as they differ.
juce::MouseEvent mouseEvent (juce::Component& on, juce::Point<float> at, juce::Point<float> downAt, bool right = false)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto mods = right ? juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier) : juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    return juce::MouseEvent (source, at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &on, &on, juce::Time::getCurrentTime(), downAt,
                             juce::Time::getCurrentTime(), 1, at != downAt);
}

TEST_F (OscSectionFixture, DraggingThePhaseShapeHandleMovesTheParameters)
{
    showMode (3);
    auto& editor = section->pdOscPanel().units[0].shape;
    auto& pad = editor.pad;
    auto& handle = pad.point;
    ASSERT_GT (pad.getWidth(), 20);
    const auto centre = handle.getLocalBounds().getCentre().toFloat();

    handle.mouseDown (mouseEvent (handle, centre, centre, true));
    EXPECT_EQ (pad.draggedPoint, nullptr) << "a right press starts no drag";

    handle.mouseDown (mouseEvent (handle, centre, centre));
    ASSERT_EQ (pad.draggedPoint, &handle);
    // The target lies 30 % of the width to the left and 20 % of the height down. From the middle
    // that makes x about 0.2 and, as the y value grows upwards, y about 0.3.
    const auto target = pad.getLocalPoint (&handle, centre) + juce::Point<float> (-0.3f * (float) pad.getWidth(), 0.2f * (float) pad.getHeight());
    // The pad gets the drag as an event of the handle but the release as one of its own, so each
    // position is converted to the component its event names.
    const auto onHandle = handle.getLocalPoint (&pad, target);
    pad.mouseDrag (mouseEvent (handle, onHandle, centre));
    pad.mouseUp (mouseEvent (pad, target, pad.getLocalPoint (&handle, centre)));
    // The drag reaches the parameters through the pad's timer.
    torvin_test::pumpUntil ([&] { return std::abs (value ("synth_pdosc_x1") - 0.5f) > 0.05f; }, 5000);

    // The handle's final place gives a second measure of x, so the knob value and the drawn point
    // must agree with each other and not only with the target.
    const float expectedX = (float) handle.getBounds().getCentreX() / (float) pad.getWidth();
    EXPECT_NEAR (value ("synth_pdosc_x1"), 0.2f, 0.05f);
    EXPECT_NEAR (value ("synth_pdosc_y1"), 0.3f, 0.05f);
    EXPECT_NEAR (value ("synth_pdosc_x1"), expectedX, 0.03f);
    EXPECT_NEAR (section->pdOscPanel().display.view.shapes[0].x, value ("synth_pdosc_x1"), 1.0e-3f);
}

TEST_F (OscSectionFixture, APressOnTheEmptyPadMovesNothing)
{
    showMode (3);
    auto& pad = section->pdOscPanel().units[1].shape.pad;
    const auto before = pad.point.getBounds();
    // The press lands on the pad itself in a corner, away from the handle, so the drag that
    // follows has no point to carry.
    pad.mouseDown (mouseEvent (pad, { 2.0f, 2.0f }, { 2.0f, 2.0f }));
    pad.mouseDrag (mouseEvent (pad, { 30.0f, 30.0f }, { 2.0f, 2.0f }));
    EXPECT_EQ (pad.point.getBounds(), before);
}
} // namespace
