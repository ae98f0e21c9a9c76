// The oscillator section in a real top-level window, driven by mouse events
// sent through the window's peer (the road the window system's events take):
// a waveform segment click, a knob drag and the drags of the phase-shape
// handle and of the vector mixing point.

#include "gui/osc/OscSectionFixture.h"
#include "gui/support/MessagePump.h"
#include "gui/vecosc/Torvin_VecOscPanel.h"

namespace
{
struct OscSectionOnDesktop : public torvin_test::OscSectionFixture
{
    void SetUp() override
    {
        OscSectionFixture::SetUp();
        section->setTopLeftPosition (0, 0);
        section->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        section->setVisible (true);
        ASSERT_NE (section->getPeer(), nullptr);
        clock = juce::Time::currentTimeMillis();
        ASSERT_TRUE (torvin_test::pumpUntil ([this] { return section->isShowing(); }, 10000));
        torvin_test::deliverPending();
    }

    void TearDown() override
    {
        if (section != nullptr)
            section->removeFromDesktop();
        torvin_test::deliverPending();
        OscSectionFixture::TearDown();
    }

    juce::Point<float> centreOf (juce::Component& c)
    {
        return section->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
    }

    void send (juce::Point<float> where, juce::ModifierKeys mods)
    {
        clock += 40;
        section->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where, mods,
                                              juce::MouseInputSource::defaultPressure,
                                              juce::MouseInputSource::defaultOrientation, clock);
    }

    void drag (juce::Point<float> from, juce::Point<float> to)
    {
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        send (from, {});
        send (from, left);
        for (int step = 1; step <= 8; ++step)
            send (from + (to - from) * ((float) step / 8.0f), left);
        send (to, {});
        torvin_test::deliverPending();
    }

    juce::int64 clock = 0;
};

TEST_F (OscSectionOnDesktop, SegmentClickKnobDragAndHandleDragMoveTheParameters)
{
    showMode (1);
    auto& tri = section->threeOscPanel().units[0].waveform.buttons[2];
    ASSERT_TRUE (torvin_test::pumpUntil ([&] { return tri.isShowing(); }, 10000));
    torvin_test::deliverPending();
    const auto at = centreOf (tri);
    drag (at, at);
    EXPECT_EQ ((int) value ("synth_osc1_wave"), 2);

    auto& tune = section->threeOscPanel().units[0].tune.mainKnob;
    const auto knobCentre = centreOf (tune);
    drag (knobCentre, knobCentre + juce::Point<float> (0.0f, -60.0f));
    EXPECT_GT (value ("synth_osc1_tune"), 0.5f);

    showMode (3);
    auto& handle = section->pdOscPanel().units[1].shape.pad.point;
    auto& pad = section->pdOscPanel().units[1].shape.pad;
    // Shown and drawn (the pad redraws on a short timer).
    ASSERT_TRUE (torvin_test::pumpUntil ([&] { return handle.isShowing() && ! pad.isTimerRunning (XyPanel::redrawTimer); }, 10000));
    torvin_test::deliverPending();
    const auto start = centreOf (handle);
    const auto padTopRight = section->getLocalPoint (&pad, juce::Point<int> (pad.getWidth() - 3, 3)).toFloat();
    drag (start, padTopRight);
    // The pad hands its point over to the parameters after a pause.
    EXPECT_TRUE (torvin_test::pumpUntil ([&] { return ! pad.isTimerRunning (XyPanel::handOverTimer); }, 10000));
    EXPECT_GT (value ("synth_pdosc_x2"), 0.85f);
    EXPECT_GT (value ("synth_pdosc_y2"), 0.85f);
}

TEST_F (OscSectionOnDesktop, VectorMixingPointFollowsADrag)
{
    Torvin_VecOscPanel vector (&processor->synthGlobalData, &processor->oscData, juce::ValueTree ("VecBookmarks"));
    vector.attachParameters (state());
    section->vecOscSlot.setContent (&vector);
    showMode (4);
    auto& pad = vector.centre.xyPad;
    ASSERT_TRUE (torvin_test::pumpUntil ([&] { return pad.isShowing(); }, 10000));
    torvin_test::deliverPending();
    const auto padTopRight = section->getLocalPoint (&pad, juce::Point<int> (pad.getWidth() - 2, 2)).toFloat();
    drag (centreOf (pad.point), padTopRight);
    EXPECT_FALSE (pad.isDragging());
    // The pad hands its point over to the knobs after a pause.
    EXPECT_TRUE (torvin_test::pumpUntil ([&] { return value ("vec_xy_xpos") > 0.95f && value ("vec_xy_ypos") > 0.95f; }, 10000));
    EXPECT_GT (value ("vec_xy_xpos"), 0.95f);
    EXPECT_GT (value ("vec_xy_ypos"), 0.95f);

    // A press on the empty pad leaves the point where it is.
    const auto bottomLeft = section->getLocalPoint (&pad, juce::Point<int> (3, pad.getHeight() - 3)).toFloat();
    drag (bottomLeft, bottomLeft + juce::Point<float> (5.0f, -5.0f));
    EXPECT_TRUE (torvin_test::pumpUntil ([&] { return ! pad.isTimerRunning (1); }, 10000)) << "no hand-over due";
    EXPECT_GT (value ("vec_xy_xpos"), 0.95f);
    section->vecOscSlot.setContent (nullptr);
}
} // namespace
