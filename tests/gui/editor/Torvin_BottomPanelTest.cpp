/*
 * Tests the bottom panel inside a complete editor: geometry, page selection, the stored lock,
 * theme colours and the refresh after an init. Page selection runs both ways: a segment click
 * writes bottomwndw_sel and turns the page, while a parameter change reaches the page through a
 * hidden slider and lights the segment one timer tick later. The tests set that slider and call
 * the timer callback themselves instead of waiting for messages.
 */
#include <gtest/gtest.h>

#include "gui/editor/Torvin_MainPanel.h"
#include "gui/support/EditorFixture.h"

namespace
{
using torvin_test::EditorFixture;
using R = juce::Rectangle<int>;

struct BottomPanel : public EditorFixture
{
    // Looked up through the editor on each call. A reference kept from it dies with the editor, so
    // it must be fetched again once the editor is rebuilt.
    Torvin_BottomPanel& bottom() { return editor->getMainPanel()->bottomPanel; }
    float selection() const { return processor->parameters.getRawParameterValue ("bottomwndw_sel")->load(); }
};

TEST_F (BottomPanel, LayoutAtItsDesignSize)
{
    auto& b = bottom();
    // Asserted, as the numbers below hold only for this size.
    ASSERT_EQ (b.getBounds(), R (2, 496, 1200, 227));
    EXPECT_EQ (b.pages.getBounds(), R (88, 2, 1110, 223));
    EXPECT_EQ (b.selector.getBounds(), R (3, 38, 81, 132));
    EXPECT_EQ (b.lockButton.getBounds(), R (24, 171, 39, 18));
    EXPECT_EQ (b.settingsPanel->getWidth(), 1091);
    EXPECT_EQ (b.settingsPanel->getHeight(), 216);
    // Segments repeat every 31 pixels, 29 high with a gap of 2; the last one ends at 5 + 93 + 29 =
    // 127, inside the selector's 132.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (b.selector.segments[i]->getBounds(), R (2, 5 + 31 * i, 77, 29)) << i;

    // The notch of the page shape, where the selector sits.
    const auto& shape = b.getPageShape();
    // x = 40 runs through the selector column: y = 100 is beside the segments and outside the
    // shape, while 20 lies above the selector and 210 below the lock button, both inside. x = 90
    // is already past the column.
    EXPECT_TRUE (shape.contains (600.0f, 100.0f));
    EXPECT_FALSE (shape.contains (40.0f, 100.0f));
    EXPECT_TRUE (shape.contains (40.0f, 20.0f));
    EXPECT_TRUE (shape.contains (40.0f, 210.0f));
    EXPECT_TRUE (shape.contains (90.0f, 100.0f));

    // Narrowed by the bottom-right modulation panel, the settings page keeps its width.
    editor->getMainPanel()->showBottomModPanel (0);
    EXPECT_EQ (b.getWidth(), 660);
    EXPECT_EQ (b.settingsPanel->getWidth(), 1091);
    // Wider than its viewport, the page is scrolled rather than squeezed.
    EXPECT_GT (b.settingsPanel->getWidth(), b.settingsViewport.getWidth());
}

TEST_F (BottomPanel, SegmentClickSetsTheParameterAndShowsThePage)
{
    auto& b = bottom();
    EXPECT_EQ (b.pages.getCurrentTabIndex(), 0);
    EXPECT_TRUE (b.selector.segments[0]->getToggleState());

    b.selector.segments[2]->setToggleState (true, juce::sendNotification);
    EXPECT_FLOAT_EQ (selection(), 2.0f);
    EXPECT_EQ (b.pages.getCurrentTabIndex(), 2);
    EXPECT_TRUE (b.audioFxRack.isEnabled());
    EXPECT_FALSE (b.keyboardPage.isEnabled());

    // The tick after a click must agree with the click and leave segment 2 lit.
    b.selector.timerCallback (0);
    EXPECT_TRUE (b.selector.segments[2]->getToggleState());
    EXPECT_FALSE (b.selector.segments[0]->getToggleState());
}

TEST_F (BottomPanel, ParameterChangeShowsThePageAndLightsItsSegmentOnTheTick)
{
    auto& b = bottom();
    auto* parameter = processor->parameters.getParameter ("bottomwndw_sel");
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (3.0f));
    // The attachment updates the slider asynchronously; deliver it now.
    b.selector.hiddenSlider.setValue (3.0, juce::sendNotificationSync);

    EXPECT_EQ (b.pages.getCurrentTabIndex(), 3);
    EXPECT_FALSE (b.audioFxRack.isEnabled());
    EXPECT_TRUE (b.selector.isTimerRunning (0));
    b.selector.timerCallback (0);
    EXPECT_EQ (b.selector.selectedIndex, 3);
    EXPECT_TRUE (b.selector.segments[3]->getToggleState());
    EXPECT_FALSE (b.selector.isTimerRunning (0)) << "one tick per change, none while idle";
}

TEST (BottomWndwSelector, PageIndexIsClamped)
{
    // Fractions are cut off, so 2.7 gives 2 and not 3, and values beyond either end go to 0 or 3.
    // NaN fails every comparison and has no defined conversion to int, yet it must give page 0.
    EXPECT_EQ (BottomWndwButton::pageForValue (-1.0), 0);
    EXPECT_EQ (BottomWndwButton::pageForValue (2.7), 2);
    EXPECT_EQ (BottomWndwButton::pageForValue (9.0), 3);
    EXPECT_EQ (BottomWndwButton::pageForValue (std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST_F (BottomPanel, LockIsStoredInTheUiStateAndReadBack)
{
    auto& b = bottom();
    b.lockButton.setToggleState (true, juce::sendNotification);
    EXPECT_EQ ((int) processor->uiStateTree.getProperty ("bottompanel_lock"), 1);
    b.lockButton.setToggleState (false, juce::sendNotification);
    EXPECT_EQ ((int) processor->uiStateTree.getProperty ("bottompanel_lock"), 0);

    // The lock was just stored as 0, so a lit button in the new editor can only come from this
    // value, read while the editor is built. From the reset on, b no longer refers to a live
    // panel.
    processor->uiStateTree.setProperty ("bottompanel_lock", 1, nullptr);
    editor.reset();
    editor.reset (dynamic_cast<TorvinAudioProcessorEditor*> (processor->createEditor()));
    EXPECT_TRUE (bottom().lockButton.getToggleState());
}

TEST_F (BottomPanel, LockColoursFollowThemeTwoOnly)
{
    auto& b = bottom();
    // Theme 5 comes after 2 to show that the palette colour of theme 2 is replaced by the fixed
    // grey again.
    for (int theme : { 0, 2, 5 })
    {
        b.themeIndex = theme;
        b.applyColourTheme();
        const auto expected = theme == 2 ? b.palette->getColour (24, 2) : juce::Colour (0xffdddddd);
        EXPECT_EQ (b.lockButton.findColour (juce::TextButton::buttonOnColourId), expected) << theme;
        EXPECT_EQ (b.lockButton.findColour (juce::TextButton::buttonColourId), b.palette->getColour (1, theme));
        EXPECT_EQ (b.selector.themeIndex, theme);
    }
}

TEST_F (BottomPanel, RefreshAfterInitReadsRackLocksAndBypass)
{
    auto& b = bottom();
    b.midiFxRack.stateTree.setProperty ("midifx_lock", 1, nullptr);
    b.audioFxRack.stateTree.setProperty ("audiofx_lock", 0, nullptr);
    // Set silently, so that the disabled viewport checked below results from refreshAfterInit and
    // not from a click handler. The locks, by contrast, are read from each rack's state tree.
    b.audioFxRack.bypassButton.setToggleState (true, juce::dontSendNotification);

    b.refreshAfterInit();
    EXPECT_TRUE (b.midiFxRack.lockButton.getToggleState());
    EXPECT_FALSE (b.audioFxRack.lockButton.getToggleState());
    EXPECT_TRUE (b.midiFxRack.viewport.isEnabled());
    EXPECT_FALSE (b.audioFxRack.viewport.isEnabled());
}
} // namespace
