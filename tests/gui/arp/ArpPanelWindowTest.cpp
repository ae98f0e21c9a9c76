// The MIDI-effect rack with the arpeggiator in a real top-level window,
// driven by mouse events sent through the window's peer: a press and a
// sideways drag on the on/off row, a drawn curve over the velocity bars and
// a painted row in the note grid.

#include "engine/midifx/models/MidiFxArpData.h"
#include "gui/midifx/MidiFxRackFixture.h"

namespace
{
struct MidiFxRackOnDesktop : public torvin_test::MidiFxRackFixture
{
    void SetUp() override
    {
        MidiFxRackFixture::SetUp();
        content().insertUnit (7, 0);
        panel->setSize (1200, 230);
        panel->setTopLeftPosition (0, 0);
        panel->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        panel->setVisible (true);
        ASSERT_NE (panel->getPeer(), nullptr);
        clock = juce::Time::currentTimeMillis();
        ASSERT_TRUE (torvin_test::pumpUntil ([this] { return panel->isShowing(); }, 10000));
        torvin_test::deliverPending();
    }

    void TearDown() override
    {
        if (panel != nullptr)
            panel->removeFromDesktop();
        torvin_test::deliverPending();
        MidiFxRackFixture::TearDown();
    }

    juce::Point<float> at (juce::Component& c, juce::Point<int> local)
    {
        return panel->getLocalPoint (&c, local).toFloat();
    }

    void send (juce::Point<float> where, juce::ModifierKeys mods)
    {
        clock += 40;
        panel->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where, mods,
                                            juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation, clock);
    }

    void drag (std::vector<juce::Point<float>> path)
    {
        const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
        send (path.front(), {});
        for (auto& p : path)
            send (p, left);
        send (path.back(), {});
        torvin_test::deliverPending();
    }

    juce::int64 clock = 0;
};

TEST_F (MidiFxRackOnDesktop, RowsBarsAndGridFollowThePointer)
{
    auto& u = arpUnit (0);
    for (int s : { 4, 5, 6, 7 })
        setParameter ("fx_arpunit1_steponoff" + juce::String (s), 0.0f);
    torvin_test::deliverPending();

    // Press on step 4 (off -> on) and drag right over steps 5 to 7.
    const auto& r = u.onOffRow.stepRects;
    const int y = u.onOffRow.getHeight() / 2;
    drag ({ at (u.onOffRow, { r[3].getCentreX(), y }), at (u.onOffRow, { r[4].getCentreX(), y }),
            at (u.onOffRow, { r[5].getCentreX(), y + 40 }), at (u.onOffRow, { r[6].getCentreX(), y }) });
    for (int s : { 4, 5, 6, 7 })
        EXPECT_EQ (value ("fx_arpunit1_steponoff" + juce::String (s)), 1.0f) << s;

    // A line over the velocity bars from the top of bar 9 to the bottom of bar 12.
    auto& vel = u.velSlider;
    const auto& c = vel.stepRects;
    std::vector<juce::Point<float>> line;
    for (int k = 8; k <= 11; ++k)
        line.push_back (at (vel, { c[k].getCentreX(), c[k].getY() + (k - 8) * (c[k].getHeight() - 1) / 3 }));
    drag (line);
    EXPECT_GT (value ("fx_arpunit1_stepvel9"), 0.95f);
    EXPECT_LT (value ("fx_arpunit1_stepvel12"), 0.05f);
    EXPECT_GT (value ("fx_arpunit1_stepvel10"), value ("fx_arpunit1_stepvel11"));

    // Mode 2: paint the bottom row of the grid over steps 1 to 3.
    u.modeSelector.buttons[1]->triggerClick();
    ASSERT_TRUE (torvin_test::pumpUntil ([&] { return u.grid.isShowing(); }, 10000));
    torvin_test::deliverPending();
    std::vector<juce::Point<float>> paintPath;
    for (int k = 0; k < 3; ++k)
    {
        auto& cell = u.grid.cells[(size_t) k];
        paintPath.push_back (at (u.grid, cell.getBounds().getPosition() + cell.rows[3].getCentre().toInt()));
    }
    drag (paintPath);
    auto& table = processor->midiFxModels.arp.units[0].stepNoteMask;
    // Each step writes on a timer of its own; under load they land in any order.
    EXPECT_TRUE (torvin_test::pumpUntil ([&] { return ! u.grid.hasPendingWrites(); }));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ (table[(size_t) k].load(), MidiFxArpUnitRecord::makeNoteMask (true, false, false, false)) << k;
}
} // namespace
