/*
 * Checks the rack's main panel as a whole: its layout at a fixed size, the stored scroll position,
 * the lock and bypass buttons, wheel scrolling and the late switch to a stored layer. The panel
 * keeps its view state in the processor's midiFxTree, so the tests change one side and read the
 * other. Button clicks and parameter changes arrive through the message loop, which is why many
 * checks poll with pumpUntil.
 */
#include "gui/midifx/MidiFxRackFixture.h"

namespace
{
using torvin_test::MidiFxRackFixture;
using torvin_test::pumpUntil;
using MidiFxPage = MidiFxRackFixture;

TEST_F (MidiFxPage, FrameTabAndButtonsAt1000x200)
{
    panel->setSize (1000, 200);
    EXPECT_EQ (panel->area, juce::Rectangle<float> (8.0f, 10.0f, 966.0f, 180.0f));
    // The frame reaches 4 beyond the area on the left and on the right and has the same height.
    EXPECT_EQ (panel->frame, juce::Rectangle<float> (4.0f, 10.0f, 974.0f, 180.0f));
    EXPECT_NEAR (panel->tab.getWidth(), 18.455f, 1.0e-3f);
    EXPECT_NEAR (panel->tab.getHeight(), 86.4f, 1.0e-3f);
    EXPECT_EQ (panel->buttonArea, juce::Rectangle<int> (979, 11, 16, 84));
    // The three buttons are 19, 18 and 17 high, 54 together, which leaves 30 of the 84. That makes
    // gaps of 10 between them and 5 at the ends: 11 + 5 = 16, 16 + 19 + 10 = 45, 45 + 18 + 10 =
    // 73.
    EXPECT_EQ (panel->menuButton.getBounds(), juce::Rectangle<int> (979, 16, 16, 19));
    EXPECT_EQ (panel->lockButton.getBounds(), juce::Rectangle<int> (979, 45, 16, 18));
    EXPECT_EQ (panel->bypassButton.getBounds(), juce::Rectangle<int> (979, 73, 16, 17));
    EXPECT_EQ (panel->viewport.getScrollBarThickness(), 8);
}

TEST_F (MidiFxPage, ScrollPositionIsAFractionOfTheContentWidth)
{
    // Four units make the content wider than the panel; without that there would be no range to
    // scroll in.
    for (int kind : { 7, 6, 4, 3 })
        content().insertUnit (kind, 0);
    panel->setSize (1000, 200);
    const int width = content().getWidth();
    ASSERT_GT (width, 1000);

    panel->viewport.setViewPosition (width / 4, 0);
    panel->storeScrollPosition();
    const double stored = processor->midiFxTree.getProperty ("viewposfactorx");
    // The view position is a whole pixel, so the expected value repeats the integer division
    // instead of using 0.25.
    EXPECT_NEAR (stored, (double) (width / 4) / width, 1.0e-9);

    // A content without width stores 0, not a division by zero.
    content().setSize (0, content().getHeight());
    panel->storeScrollPosition();
    const double zero = processor->midiFxTree.getProperty ("viewposfactorx");
    EXPECT_TRUE (std::isfinite (zero));
    EXPECT_EQ (zero, 0.0);

    // Not written when the tree lacks the property.
    processor->midiFxTree.removeProperty ("viewposfactorx", nullptr);
    panel->storeScrollPosition();
    EXPECT_FALSE (processor->midiFxTree.hasProperty ("viewposfactorx"));
}

TEST_F (MidiFxPage, LockKeepsTheRackThroughClearing)
{
    content().insertUnit (7, 0);
    // triggerClick posts the click instead of running it, so the state has to be awaited.
    panel->lockButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return panel->lockButton.getToggleState(); }));
    EXPECT_EQ ((int) processor->midiFxTree.getProperty ("midifx_lock"), 1);
    panel->clearRackUnlessLocked();
    EXPECT_EQ (storedOrder(), "MIDIFX:80");

    panel->lockButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return ! panel->lockButton.getToggleState(); }));
    EXPECT_EQ ((int) processor->midiFxTree.getProperty ("midifx_lock"), 0);
    panel->clearRackUnlessLocked();
    EXPECT_EQ (storedOrder(), "");

    // The property can hold text: "abc" reads as 0 and means unlocked, while "3" shows that a
    // value other than 1 also locks.
    processor->midiFxTree.setProperty ("midifx_lock", "abc", nullptr);
    EXPECT_FALSE (panel->isLocked());
    processor->midiFxTree.setProperty ("midifx_lock", "3", nullptr);
    panel->refreshAfterPresetLoad();
    EXPECT_TRUE (panel->lockButton.getToggleState());
}

TEST_F (MidiFxPage, BypassGreysTheRackAlsoUnderAutomation)
{
    EXPECT_TRUE (panel->viewport.isEnabled());
    setParameter ("byp_midifx", 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return ! panel->viewport.isEnabled(); }));
    // The click has to undo a bypass that was set through the parameter, so button and parameter
    // must share one state.
    panel->bypassButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return panel->viewport.isEnabled(); }));
    EXPECT_EQ (value ("byp_midifx"), 0.0f);
}
} // namespace

namespace
{
TEST_F (MidiFxPage, WheelScrollsOnlyOverTheScrollbar)
{
    for (int kind : { 7, 6, 4, 3, 2 })
        content().insertUnit (kind, 0);
    panel->setSize (1000, 200);
    panel->viewport.setViewPosition (0, 0);
    ASSERT_GT (content().getWidth(), panel->viewport.getWidth());

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -1.0f;
    auto& unit = *content().getUnit (4);
    unit.mouseWheelMove (torvin_test::mouseAt (unit, { 20, 20 }, { 20, 20 }), wheel); // travels up to the content
    EXPECT_EQ (panel->viewport.getViewPositionX(), 0);

    auto& bar = panel->viewport.getHorizontalScrollBar();
    ASSERT_TRUE (bar.isVisible());
    const juce::Point<int> onBar (bar.getWidth() / 2, bar.getHeight() / 2);
    // The same wheel movement as before, now with its position on the scrollbar, must move the
    // view.
    panel->mouseWheelMove (torvin_test::mouseAt (bar, onBar, onBar), wheel);
    EXPECT_GT (panel->viewport.getViewPositionX(), 0);
    EXPECT_TRUE (panel->isTimerRunning (0)); // the position is stored a moment later
}

TEST_F (MidiFxPage, StoredLayerIsShownShortlyAfterTheRackOpens)
{
    content().insertUnit (7, 0);
    setParameter ("fx_arp_layer", 1.0f);
    makePanel();
    // Must be checked before the message loop runs again, since the stored layer 1 is applied from
    // there.
    EXPECT_EQ (content().getArpPanel()->shownLayer(), 0);
    EXPECT_TRUE (torvin_test::pumpUntil ([&] { return content().getArpPanel()->shownLayer() == 1; }));
}
} // namespace
