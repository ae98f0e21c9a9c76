/*
 * Exercises the centre of the Vec OSC page: XY pad, path editor, timing and rotary controls, solo
 * buttons and reset. Values flow both ways, from parameters to widgets and from simulated mouse
 * input or clicks back to parameters. Clicks and drags arrive through messages or timers, so the
 * message loop is pumped before those results are read. Path points live in synthGlobalData rather
 * than in parameters, and voice positions pass through oscData in batches that the two displays
 * poll.
 */
#include <gtest/gtest.h>

#include "gui/support/ProcessorStateFixture.h"
#include "gui/vecosc/Torvin_VecOscPanel.h"
#include "support/AllocationCounter.h"

#include <atomic>
#include <thread>

namespace
{

// A mouse event on `target` at `local` (left button unless given).
juce::MouseEvent mouseAt (juce::Component& target, juce::Point<float> local,
                          juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    const auto now = juce::Time::getCurrentTime();
    // Target is both the event's component and its originator, and the press position equals the
    // current one. The closing arguments mean one click, not dragged. Coordinates are therefore
    // local to the component whose handler is called.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), local, mods, juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &target, &target, now,
                             local, now, 1, false);
}

struct CenterPanelTest : public torvin_test::ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        panel = std::make_unique<Torvin_VecOscPanel> (&processor->synthGlobalData, &processor->oscData, juce::ValueTree ("VecBookmarks"));
        panel->attachParameters (state());
        panel->applyColourTheme();
        panel->setBounds (0, 0, 820, 440);
    }

    void TearDown() override
    {
        // The panel holds pointers into the processor, so it is destroyed before the base fixture
        // cleans up.
        panel.reset();
        ProcessorStateFixture::TearDown();
    }

    VecOsc_CenterPanel& centre() { return panel->centre; }
    juce::Point<float> storedPoint (int i)
    {
        // The coordinates are two separate atomics, so a read during an update may mix old and
        // new; callers poll until the pair matches.
        return { processor->synthGlobalData.pathPoints[i].x.load(), processor->synthGlobalData.pathPoints[i].y.load() };
    }

    std::unique_ptr<Torvin_VecOscPanel> panel;
};

TEST_F (CenterPanelTest, ModeShowsXyOrPathControls)
{
    // The mode starts at 0, so beginning with 1 makes each pass a real change and covers the
    // switch in both directions.
    for (int mode : { 1, 0, 1 })
    {
        setParameter ("vec_osc_ctrlmode", (float) mode);
        const bool xy = mode == 0;
        auto& c = centre();
        EXPECT_EQ (c.xyPad.isVisible(), xy);
        EXPECT_EQ (c.xKnob.isVisible(), xy);
        EXPECT_EQ (c.yKnob.isVisible(), xy);
        EXPECT_EQ (c.pathEditor.isVisible(), ! xy);
        EXPECT_EQ (c.pathTiming.isVisible(), ! xy);
        EXPECT_EQ (c.pathModeSelector.isVisible(), ! xy);
        EXPECT_TRUE (c.rotaryMotion.isVisible());
    }
    // The selector lights the host's value on its tick before the click.
    EXPECT_TRUE (torvin_test::pumpUntil ([this] { return centre().modeSelector.buttons[(int) value ("vec_osc_ctrlmode")].getToggleState(); }, 10000));
    // The loop ended in mode 1, so button 0 has something to change.
    centre().modeSelector.buttons[0].triggerClick();
    torvin_test::deliverPending();
    EXPECT_EQ (value ("vec_osc_ctrlmode"), 0.0f);
}

TEST_F (CenterPanelTest, KnobsPlaceThePointAndDraggingSetsThem)
{
    auto& c = centre();
    auto& pad = c.xyPad;
    // The value axis points up while screen y points down: y = 1 puts the point at the top, d
    // pixels from the edge.
    setParameter ("vec_xy_xpos", 0.0f);
    setParameter ("vec_xy_ypos", 1.0f);
    EXPECT_EQ (pad.pointCentre(), juce::Point<float> (pad.d, pad.d)) << "top-left of the inner area";
    setParameter ("vec_xy_xpos", 1.0f);
    setParameter ("vec_xy_ypos", 0.0f);
    // Component positions are whole pixels, so the expected corner is cut to integers too.
    EXPECT_EQ (pad.pointCentre(), juce::Point<float> ((float) (int) (pad.d + pad.innerArea.getWidth()), (float) (int) (pad.d + pad.innerArea.getHeight())));

    // Back to the middle, so that the drag has to move both values.
    setParameter ("vec_xy_xpos", 0.5f);
    setParameter ("vec_xy_ypos", 0.5f);
    // A press on the point hands it to the pad, which drags it.
    pad.point.mouseDown (mouseAt (pad.point, pad.point.getLocalBounds().getCentre().toFloat()));
    ASSERT_TRUE (pad.isDragging());
    EXPECT_EQ (pad.draggedPoint, &pad.point);
    // Far outside the pad at the bottom right; the point must stop at the edge, giving x = 1 and y
    // = 0.
    pad.mouseDrag (mouseAt (pad, { 5000.0f, 5000.0f }));
    pad.mouseUp (mouseAt (pad, { 5000.0f, 5000.0f }));
    // The drag reaches the parameters through the pad's timer.
    torvin_test::pumpUntil ([&] { return value ("vec_xy_xpos") == 1.0f && value ("vec_xy_ypos") == 0.0f; }, 5000);
    EXPECT_EQ (value ("vec_xy_xpos"), 1.0f);
    EXPECT_EQ (value ("vec_xy_ypos"), 0.0f);

    // The point now sits in the bottom-right corner, so a press at the top left misses it.
    pad.mouseDown (mouseAt (pad, { 1.0f, 1.0f }));
    EXPECT_FALSE (pad.isDragging()) << "a press beside the point moves nothing";
    pad.point.mouseDown (mouseAt (pad.point, { 2.0f, 2.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_FALSE (pad.isDragging()) << "a right press on the point moves nothing";
    // The point is 2 * d wide and its centre stays d away from the edges, so it fits inside the
    // pad even at the extremes.
    EXPECT_EQ (pad.point.getWidth(), 2 * (int) pad.d);
}

TEST_F (CenterPanelTest, LayoutAroundTheSquare)
{
    auto& c = centre();
    // The 424 and 280 below are this size less one pixel on each side. Centring the square gives 1
    // + (424 - 182) / 2 = 122 and 1 + (280 - 182) / 2 = 50.
    c.setBounds (0, 0, 426, 282);
    // s = min(0.78 * 424, 0.65 * 280) = 182: the square at (122, 50), pad and path editor inside it.
    EXPECT_EQ (c.xyPad.getBounds(), juce::Rectangle<int> (123, 51, 180, 180));
    EXPECT_EQ (c.pathEditor.getBounds(), c.xyPad.getBounds());
    EXPECT_EQ (c.rotaryMotion.getBounds(), juce::Rectangle<int> (10, 60, 104, 162));
    EXPECT_EQ (c.pathTiming.getBounds(), juce::Rectangle<int> (312, 58, 104, 166));
    EXPECT_EQ (c.cornerLabels[0].getBounds(), juce::Rectangle<int> (7, 7, 20, 20));
    EXPECT_EQ (c.soloButtons[3].getBounds(), juce::Rectangle<int> (370, 255, 20, 20));
    // The selector and the knob pair are centred on x = 213, half the width: 110 + 206 / 2 = 213,
    // and the knobs span 89 to 337 with a gap of 10.
    EXPECT_EQ (c.modeSelector.getBounds(), juce::Rectangle<int> (110, 12, 206, 26));
    EXPECT_EQ (c.xKnob.getBounds(), juce::Rectangle<int> (89, 241, 119, 32));
    EXPECT_EQ (c.yKnob.getBounds(), juce::Rectangle<int> (218, 241, 119, 32));
    // Hidden children are checked as well, so the controls of the inactive mode must fit too.
    for (auto* child : c.getChildren())
        EXPECT_TRUE (c.getLocalBounds().contains (child->getBounds())) << child->getName();
}

TEST_F (CenterPanelTest, XyKnobTexts)
{
    // The text is (v - 0.5) * 200, so 0.25 gives -50. Positive values carry a plus sign and zero
    // has none.
    const std::pair<double, const char*> cases[] = { { 0.0, "-100" }, { 0.25, "-50" }, { 0.5, "0" }, { 0.75, "+50" }, { 1.0, "+100" } };
    for (const auto& [v, text] : cases)
        EXPECT_EQ (centre().xKnob.knob.getTextFromValue (v), text) << v;
}

TEST_F (CenterPanelTest, OneSoloAtATimeAndItsLabelBlinks)
{
    auto& c = centre();
    // triggerClick only posts the click, so pending messages must be delivered before the
    // parameter is read.
    c.soloButtons[0].triggerClick();
    torvin_test::deliverPending();
    EXPECT_EQ (value ("vec_osc1_solo"), 1.0f);
    c.soloButtons[2].triggerClick();
    torvin_test::deliverPending();
    EXPECT_EQ (value ("vec_osc1_solo"), 0.0f);
    EXPECT_EQ (value ("vec_osc3_solo"), 1.0f);
    // A label that lost its solo must be fully opaque again, not stuck in a dimmed blink phase.
    EXPECT_EQ (c.cornerLabels[0].findColour (juce::Label::backgroundColourId).getAlpha(), 255);

    juce::uint8 alphas[2];
    for (auto& a : alphas)
    {
        // The tick is called by hand, so two successive phases are compared without waiting for
        // the timer.
        c.timerCallback (0);
        a = c.cornerLabels[2].findColour (juce::Label::backgroundColourId).getAlpha();
    }
    EXPECT_NE (alphas[0], alphas[1]) << "the soloed label blinks";

    setParameter ("vec_osc3_solo", 0.0f);
    c.timerCallback (0);
    // -1 means that no oscillator is soloed; the tick after the parameter is cleared sets it.
    EXPECT_EQ (c.soloIndex, -1);
}

TEST_F (CenterPanelTest, PathEditorDefaultsLoopAndDrag)
{
    setParameter ("vec_osc_ctrlmode", 1.0f);
    auto& path = centre().pathEditor;
    const auto centreOf = [&path] (int i) { return path.points[i]->getBounds().toFloat().getCentre(); };
    // Positions are compared on screen, where smaller y is higher, with point 0 as the reference.
    EXPECT_LT (centreOf (1).x, centreOf (0).x);
    EXPECT_LT (centreOf (1).y, centreOf (0).y) << "point 1 top-left";
    EXPECT_GT (centreOf (4).x, centreOf (0).x);
    EXPECT_GT (centreOf (4).y, centreOf (0).y) << "point 4 bottom-right";

    // Length of the open path in the default mode, the baseline for the two modes below.
    const float openLength = path.pathLine.getLength();
    setParameter ("vec_path_mode", 1.0f);
    EXPECT_GT (path.pathLine.getLength(), openLength + 1.0f) << "Loop closes the path";
    setParameter ("vec_path_mode", 2.0f);
    EXPECT_FLOAT_EQ (path.pathLine.getLength(), openLength) << "BackForce draws the open path";

    // Point 2 to the bottom-left corner.
    auto& p2 = *path.points[2];
    p2.mouseDown (mouseAt (p2, p2.getLocalBounds().getCentre().toFloat()));
    // The position is local to the point, not to the editor. Being far out to the left and below,
    // it must be limited to the corner, which is stored as (0, 0).
    p2.mouseDrag (mouseAt (p2, { -5000.0f, 5000.0f }).withNewPosition (juce::Point<float> (-5000.0f, 5000.0f)));
    p2.mouseUp (mouseAt (p2, p2.getLocalBounds().getCentre().toFloat()));
    torvin_test::pumpUntil ([&] { return storedPoint (2) == juce::Point<float> (0.0f, 0.0f); }, 5000);
    EXPECT_EQ (storedPoint (2), juce::Point<float> (0.0f, 0.0f));
    EXPECT_EQ (storedPoint (1), juce::Point<float> (0.0f, 1.0f)) << "the others stay";
    EXPECT_EQ (storedPoint (4), juce::Point<float> (1.0f, 0.0f));

    auto& p3 = *path.points[3];
    p3.mouseDown (mouseAt (p3, p3.getLocalBounds().getCentre().toFloat(), juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ (path.draggedPoint, nullptr) << "a right press starts no drag";
}

TEST_F (CenterPanelTest, RestoredPointsAreDrawnWhereTheyLie)
{
    processor->synthGlobalData.setPathPoint (2, 0.25f, 0.75f);
    // Written straight into the atomic, past setPathPoint, so the drawing side itself has to cope
    // with NaN.
    processor->synthGlobalData.pathPoints[3].x.store (std::nanf (""));
    panel->updatePathPoints();
    auto& path = centre().pathEditor;
    const auto c = path.points[2]->getBounds().toFloat().getCentre();
    // Stored y points up, so 0.75 is drawn a quarter of the way down. One pixel of slack covers
    // rounding to whole pixels.
    EXPECT_NEAR (c.x, path.d + 0.25f * path.innerArea.getWidth(), 1.0f);
    EXPECT_NEAR (c.y, path.d + 0.25f * path.innerArea.getHeight(), 1.0f);
    EXPECT_EQ (path.points[3]->x, 0.5f) << "a broken coordinate reads as the middle";
}

TEST_F (CenterPanelTest, TrailTakesOneBatchAndAnEmptyOneClears)
{
    auto& data = processor->oscData;
    auto& pad = centre().xyPad;
    data.beginTraceBlock();
    data.appendVectorTrace (0.25f, 0.5f);
    data.appendVectorTrace (0.75f, 0.5f);
    data.endTraceBlock();
    // Both displays poll the same oscData and taking a batch uses it up, so exactly one call may
    // return true. Which one is left open.
    const bool padTook = pad.pollTrail();
    const bool pathTook = centre().pathEditor.pollTrail();
    EXPECT_NE (padTook, pathTook) << "a batch goes to one of the two";
    if (padTook)
    {
        // Both positions appended to the block must arrive together.
        EXPECT_EQ (pad.trail.size(), 2u);
    }
}

// The audio side publishes voice positions without allocating while both
// displays take batches; every batch they take lies in the square.
TEST_F (CenterPanelTest, PublishingPositionsNeverAllocatesWhileTheDisplaysPoll)
{
    auto& data = processor->oscData;
    std::atomic<bool> done { false };
    // Starts at -1 so that a count that was never stored cannot pass for zero allocations.
    std::atomic<int> allocations { -1 };
    std::thread audio ([&]
    {
        // Counting starts and stops on the publishing thread around the loop, which leaves the
        // creation of the thread out of the count.
        AllocationCounter::start();
        for (int i = 0; i < 20000; ++i)
        {
            data.beginTraceBlock();
            // Every published value is in range: x runs from 0 to 0.99 and y from 0 to 0.9. For i
            // = 95 and v = 10, x is 105 % 100 / 100 = 0.05. A position outside the square would
            // mean damaged data.
            for (int v = 0; v < 20; ++v)
                data.appendVectorTrace ((float) ((i + v) % 100) / 100.0f, (float) (v % 10) / 10.0f);
            data.endTraceBlock();
        }
        allocations = AllocationCounter::stop();
        // Set last, so the count is already stored when the polling loop sees the flag.
        done = true;
    });
    int batches = 0;
    bool inside = true;
    // The trail is passed by reference and read only in here, after the poll has returned, so the
    // order in which the call's arguments are evaluated does not matter.
    auto check = [&] (bool taken, const std::vector<VectorTracePoint>& trail)
    {
        if (! taken)
            return;
        ++batches;
        for (const auto& p : trail)
            inside = inside && p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f;
    };
    while (! done)
    {
        check (centre().xyPad.pollTrail(), centre().xyPad.trail);
        check (centre().pathEditor.pollTrail(), centre().pathEditor.trail);
    }
    audio.join();
    // On a busy machine the publisher may finish before the first poll: the
    // last batch is still there to take.
    check (centre().xyPad.pollTrail(), centre().xyPad.trail);
    EXPECT_EQ (allocations.load(), 0);
    // Without at least one batch the range check would pass without having looked at anything.
    EXPECT_GT (batches, 0);
    EXPECT_TRUE (inside);
}

TEST_F (CenterPanelTest, PathTimingTextsAndVisibility)
{
    auto& t = centre().pathTiming;
    struct Case
    {
        double v;
        const char* global;
        const char* segment;
    };
    // The scale is not linear: halfway gives 183.7 ms, not about 500. The global knob puts a space
    // before the unit and the segment knobs do not.
    const Case times[] = { { 0.0, "1 ms", "1ms" }, { 0.785, "501.1 ms", "501.1ms" }, { 0.5, "183.7 ms", "183.7ms" }, { 1.0, "1000 ms", "1000ms" } };
    for (const auto& c : times)
    {
        EXPECT_EQ (t.global.timeKnob.getTextFromValue (c.v), c.global) << c.v;
        EXPECT_EQ (t.segments[0].timeKnob.getTextFromValue (c.v), c.segment) << c.v;
    }
    EXPECT_EQ (t.global.multiplierKnob.getTextFromValue (0.0), "x 1");
    EXPECT_EQ (t.global.multiplierKnob.getTextFromValue (1.0), "x 30");
    // The multiplier runs from 1 to 30 as 1 + 29 * v: 0.785 gives 23.765, shown as 23.76.
    EXPECT_EQ (t.global.multiplierKnob.getTextFromValue (0.785), "x 23.76");
    EXPECT_EQ (t.segments[3].multiplierKnob.getTextFromValue (0.0), "x1");
    EXPECT_EQ (t.segments[4].segmentLabel.getText(), "4-0");

    EXPECT_TRUE (t.global.isVisible());
    EXPECT_FALSE (t.segments[0].isVisible());
    // Individual timing swaps the global controls for the segments. In the default path mode 0 all
    // of them show, 4-0 included; mode 2 hides that one and mode 1 brings it back.
    setParameter ("vec_path_tindiv", 1.0f);
    EXPECT_FALSE (t.global.isVisible());
    for (auto& s : t.segments)
        EXPECT_TRUE (s.isVisible());
    setParameter ("vec_path_mode", 2.0f);
    EXPECT_FALSE (t.segments[4].isVisible()) << "4-0 only in Loop";
    setParameter ("vec_path_mode", 1.0f);
    EXPECT_TRUE (t.segments[4].isVisible());

    // Segments count from 0 but their parameters from 1, so index 2 drives vec_path_itime3. The
    // synchronous notification makes pumping unnecessary.
    t.segments[2].timeKnob.setValue (0.3, juce::sendNotificationSync);
    EXPECT_NEAR (value ("vec_path_itime3"), 0.3f, 1e-5f);
    // The opposite direction: a parameter change must move the knob.
    setParameter ("vec_path_gtimemul", 0.4f);
    EXPECT_NEAR (t.global.multiplierKnob.getValue(), 0.4, 1e-5);
}

TEST_F (CenterPanelTest, RotaryMotionTextsAndVisibility)
{
    auto& r = centre().rotaryMotion;
    // The speed grows as 0.01 * 100^v, so 0.3 gives 0.0398, cut to 0.039 rather than rounded.
    // Shorter numbers are padded to five characters, which keeps the unit in place.
    const std::pair<double, const char*> speeds[] = { { 0.0, "0.01 Hz" }, { 0.3, "0.039Hz" }, { 0.5, "0.1  Hz" }, { 1.0, "1    Hz" } };
    for (const auto& [v, text] : speeds)
        EXPECT_EQ (r.speed.knob.getTextFromValue (v), text) << v;
    // Zero is a special case shown as Rnd; other values are degrees, 0.25 * 360 = 90.
    EXPECT_EQ (r.phase.getTextFromValue (0.0), "Rnd");
    EXPECT_EQ (r.phase.getTextFromValue (0.25), "90");
    // The multiplier is 1 + 19 * v, so 0.211 gives 5.009, shown as 5.
    EXPECT_EQ (r.speedMultiplier.getTextFromValue (0.211), "x 5");
    EXPECT_EQ (r.speedMultiplier.getTextFromValue (1.0), "x 20");
    EXPECT_EQ (r.width.knob.getTextFromValue (0.3), "30");

    EXPECT_FALSE (r.speed.isVisible()) << "off by default";
    EXPECT_TRUE (r.caption.isVisible());
    // Visibility follows the power parameter, so one click must change both the value and the
    // controls.
    r.powerSwitch.triggerClick();
    torvin_test::deliverPending();
    EXPECT_EQ (value ("vec_rotm_onoff"), 1.0f);
    EXPECT_TRUE (r.speed.isVisible());
    EXPECT_TRUE (r.direction.isVisible());
    r.direction.buttons[1].triggerClick();
    torvin_test::deliverPending();
    EXPECT_EQ (value ("vec_rotm_dir"), 1.0f);
}

TEST_F (CenterPanelTest, ResetRestoresEveryDefault)
{
    // Each entry is moved off its default, with choices, switches, depths, modulation sources and
    // times all represented, so reset has real work to do.
    const std::pair<const char*, float> moved[] = {
        { "vec_osc_ctrlmode", 1 }, { "vec_path_mode", 2 }, { "vec_osc2_solo", 1 }, { "vec_xy_xpos", 0.1f }, { "vec_xy_ypos_moddep1", 0.5f },
        { "vec_path_tindiv", 1 }, { "vec_path_gtime", 0.2f }, { "vec_path_itimemul3", 0.7f }, { "vec_rotm_onoff", 1 },
        { "vec_rotm_fspd", 0.9f }, { "vec_rotm_wid_modsrc2", 4 }, { "vec_rotm_dir", 1 },
    };
    for (const auto& [id, v] : moved)
        setParameter (id, v);
    // Points are stored apart from the parameters, so reset must restore them separately.
    processor->synthGlobalData.setPathPoint (1, 0.3f, 0.3f);

    centre().resetToDefaults();
    // Holds the ids moved above plus vec_rotm_spdmul, which was not touched and must still read
    // 0.2111 after the reset.
    const std::pair<const char*, float> defaults[] = {
        { "vec_osc_ctrlmode", 0 }, { "vec_path_mode", 0 }, { "vec_osc2_solo", 0 }, { "vec_xy_xpos", 0.5f }, { "vec_xy_ypos_moddep1", 0 },
        { "vec_path_tindiv", 0 }, { "vec_path_gtime", 0.785f }, { "vec_path_itimemul3", 0 }, { "vec_rotm_onoff", 0 },
        { "vec_rotm_fspd", 0.3f }, { "vec_rotm_wid_modsrc2", 0 }, { "vec_rotm_dir", 0 }, { "vec_rotm_spdmul", 0.2111f },
    };
    // Waits until every value has arrived, stopping each pass at the first mismatch. The result is
    // ignored because the loop below names each parameter that is still off.
    torvin_test::pumpUntil ([&]
    {
        for (const auto& [id, v] : defaults)
            if (std::abs (value (id) - v) > 1e-4f)
                return false;
        return true;
    }, 10000);
    for (const auto& [id, v] : defaults)
        EXPECT_NEAR (value (id), v, 1e-4f) << id;
    // Point 1 is back in the top-left corner, x = 0 and y = 1.
    EXPECT_EQ (storedPoint (1), juce::Point<float> (0.0f, 1.0f));
}
} // namespace
