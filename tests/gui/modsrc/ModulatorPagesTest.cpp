/*
 * Drives a complete editor through its modulator pages in the two places that show them: the area
 * at the bottom of the main panel and the strip's floating window. Results are read back from the
 * widgets, from the processor's state tree and from the engine's envelope tables. The fixture
 * supplies the editor and processor, and three short accessors lead to the panels. Order matters
 * in places: the strip is laid out before its window opens, and a stored page is written to the
 * tree before restoreFromState() reads it. Effects that arrive by message are awaited with
 * pumpUntil().
 */
#include <gtest/gtest.h>

#include "gui/editor/Torvin_MainPanel.h"
#include "gui/support/EditorFixture.h"
#include "gui/support/MessagePump.h"
#include "gui/support/ProcessorStateFixture.h"
#include "models/StepSeqData.h"

namespace
{

struct ModulatorPages : public torvin_test::EditorFixture
{
    Torvin_MainPanel& main() { return *editor->getMainPanel(); }
    // Makes the panel if there is none yet, which is why some tests use it without showing the
    // area first. findBottomModPanel() only looks and can give nullptr.
    Torvin_BtmModPanel& bottom() { return main().bottomModPanel(); }
    Torvin_ModSrcPanel& strip() { return main().modSrcPanel; }
};

TEST_F (ModulatorPages, BothPlacesAreMadeWhenFirstShown)
{
    // An editor opened on a state that shows neither makes neither.
    EXPECT_EQ (main().findBottomModPanel(), nullptr);
    EXPECT_FALSE (strip().hasFloatingContent());

    main().showBottomModPanel (2);
    ASSERT_NE (main().findBottomModPanel(), nullptr);
    EXPECT_EQ (main().findBottomModPanel()->getParentComponent(), &main());
    EXPECT_EQ (main().findBottomModPanel()->tabs.getCurrentTabIndex(), 2);
    // Opening a page also stores its index in the state tree.
    EXPECT_EQ (processor->uiStateTree.getProperty ("btmmodpanel"), juce::var (2));

    // Called by hand so that the strip has its layout before the window is opened.
    strip().resized();
    strip().showFloatingModWindow (1);
    ASSERT_TRUE (strip().hasFloatingContent());
    EXPECT_EQ (strip().getFloatingWindow().getContentComponent(), &strip().getFloatingContent());
    EXPECT_EQ (strip().getFloatingContent().tabs.getCurrentTabIndex(), 1);
}

TEST_F (ModulatorPages, BottomAreaLayout)
{
    auto& b = bottom();
    b.setSize (300, 200);
    // The left edges are 49 apart (6 + 49 * i); with a width of 39 that leaves a gap of 10 between
    // buttons.
    const int xs[] = { 6, 55, 104, 153, 202, 251 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (b.getPageButton (i)->getBounds(), juce::Rectangle<int> (xs[i], 3, 39, 11)) << i;
    EXPECT_EQ (b.selector.getBounds(), juce::Rectangle<int> (2, 2, 296, 18));
    // In an area of 300 x 200 the tabs end at 297 and 197, so 3 pixels stay free at the right and
    // the bottom, and 2 below the selector, which ends at 20.
    EXPECT_EQ (b.tabs.getBounds(), juce::Rectangle<int> (2, 22, 295, 175));
    // A depth of 0 hides the tab component's own bar; the page buttons take its place.
    EXPECT_EQ (b.tabs.getTabBarDepth(), 0);

    const juce::StringArray texts { "LFO 1 & 2", "S&H", "SEQ/MEnv1", "SEQ/MEnv2", "SEQ/MEnv3", "Close" };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (b.getPageButton (i)->getButtonText(), texts[i]);
}

TEST_F (ModulatorPages, PagesFollowTheButtonsAndTheStoredPage)
{
    main().showBottomModPanel (0);
    struct Case { int button; const char* tab; };
    // Page 0 has just been opened, so it comes last: each step has to light a button that is not
    // lit yet, because JUCE sends no notification for an unchanged toggle state.
    for (const auto& c : { Case { 1, "Sample&Hold" }, Case { 3, "StepSEQ/MPEnv 2" }, Case { 0, "LFO 1/2" } })
    {
        bottom().getPageButton (c.button)->setToggleState (true, juce::sendNotification);
        EXPECT_EQ (bottom().tabs.getCurrentTabName(), c.tab);
        EXPECT_EQ ((int) processor->uiStateTree.getProperty ("btm_modsel"), c.button);
    }

    // The loop ended on page 0, so the restore really has to move to page 3.
    processor->uiStateTree.setProperty ("btm_modsel", 3, nullptr);
    bottom().restoreFromState();
    EXPECT_EQ (bottom().tabs.getCurrentTabName(), "StepSEQ/MPEnv 2");
    EXPECT_TRUE (bottom().getPageButton (3)->getToggleState());

    // Out of range selects the nearest button, text reads as 0; clicking the
    // lit button changes nothing.
    const std::pair<juce::var, int> stored[] = { { 4, 4 }, { "abc", 0 }, { -4, 0 } };
    for (const auto& [v, button] : stored)
    {
        processor->uiStateTree.setProperty ("btm_modsel", v, nullptr);
        bottom().restoreFromState();
        EXPECT_TRUE (bottom().getPageButton (button)->getToggleState()) << v.toString();
        // currentTab is kept beside the buttons' toggle states, so both are checked for agreement.
        EXPECT_EQ (bottom().currentTab, button);
    }
    // The tree says 2 while button 0 is lit. If the click were handled it would write 0 here, so a
    // remaining 2 proves that it was not.
    processor->uiStateTree.setProperty ("btm_modsel", 2, nullptr);
    bottom().getPageButton (0)->setToggleState (true, juce::sendNotification);
    EXPECT_EQ ((int) processor->uiStateTree.getProperty ("btm_modsel"), 2);

    // A host-side change of the selector's slider relights its button later.
    // (The main panel's start-up restore, late on a busy machine, opens the
    // stored page; it is the same page here.)
    processor->uiStateTree.setProperty ("btmmodpanel", 3, nullptr);
    // The slider's listeners are told before setValue() returns, but the button follows from a
    // later message, hence the pumping.
    bottom().selector.hiddenSlider.setValue (3, juce::sendNotificationSync);
    EXPECT_TRUE (torvin_test::pumpUntil ([this] { return bottom().getPageButton (3)->getToggleState(); }));
}

// "Initialize" with the envelope pages hidden: the engine tables, the saved
// tables and the shape tree all return to the flat default.
TEST_F (ModulatorPages, InitializeOfHiddenPagesLeavesEngineAndStateInAgreement)
{
    for (int u = 0; u < 3; ++u)
    {
        // Units count from 0 in calls and from 1 in names: u = 0 is "mpenv_unit1" here and
        // "stepseqmenv1_mode" below.
        juce::XmlElement shape ("mpenv_unit" + juce::String (u + 1));
        // Each row is x, y and ptype. The first point has type 0, the last 1 and the one between
        // them 2.
        const double pts[][3] = { { -0.0015, 0.3, 0 }, { 0.5, 0.1, 2 }, { 0.98, 0.3, 1 } };
        for (auto& p : pts)
        {
            auto* e = shape.createNewChildElement ("poinst");
            e->setAttribute ("xfactor", p[0]);
            e->setAttribute ("yfactor", p[1]);
            e->setAttribute ("breakflag", 1);
            e->setAttribute ("ptype", (int) p[2]);
        }
        bottom().getStepPage (u).envelopeEditor.loadFromState (shape);
        // The engine plays the raised shape handed over while a page showed.
        std::array<float, 1024> raised;
        // Clearly above zero, so a table that the reset misses fails the check for 0 below.
        raised.fill (0.7f);
        // Written past the envelope editor: the engine now holds a flat 0.7 while the shape's
        // points lie at 0.1 and 0.3, so the reset has to bring the two together again.
        processor->stepSeqData.replaceEnvelopeTable (raised.data(), 1024, u);
    }
    // bottom() above made the panel without showing it, and this hidden state is what the test
    // needs.
    ASSERT_FALSE (main().isBottomModPanelShown());

    main().resetAfterInit();

    for (int u = 0; u < 3; ++u)
    {
        std::array<float, 1024> table {}, saved {};
        int32_t version = 0;
        // The copy can be refused. Without this assertion the zeroed array would then pass for a
        // flat table.
        ASSERT_TRUE (processor->stepSeqData.tryCopyEnvelopeTable (u, table.data(), version));
        processor->stepSeqData.copySavedEnvelopeTable (u, saved.data());
        EXPECT_EQ (*std::max_element (table.begin(), table.end()), 0.0f) << u;
        EXPECT_EQ (*std::max_element (saved.begin(), saved.end()), 0.0f) << u;
        // The default shape has two points, so the three loaded above are gone.
        EXPECT_EQ (processor->mpeEnvTree.getChildWithName ("mpenv_unit" + juce::String (u + 1)).getNumChildren(), 2);
        // The raw parameter value is a float, so it is cast before it is compared with the page's
        // mode.
        EXPECT_EQ (bottom().getStepPage (u).controlPanel.getCurrentMode(), (int) processor->parameters.getRawParameterValue (
                                                                                "stepseqmenv" + juce::String (u + 1) + "_mode")->load());
    }
}

TEST_F (ModulatorPages, FloatingWindowOpensSwitchesAndCloses)
{
    auto& s = strip();
    s.resized();
    EXPECT_EQ (s.getDefaultFloatingBounds(), juce::Rectangle<int> (240, 243, 700, 264));
    auto& window = s.getFloatingWindow();
    EXPECT_EQ (window.getComponentID(), "floatmodwndw");

    s.showFloatingModWindow (2);
    ASSERT_TRUE (s.isFloatingModWindowShown());
    EXPECT_EQ (window.getParentComponent(), editor.get());
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (240, 243, 700, 264));
    EXPECT_EQ (s.getFloatingContent().tabs.getCurrentTabIndex(), 2);

    // Asking for another page while the window is open switches to it; asking for the page already
    // shown closes the window.
    s.showFloatingModWindow (0);
    EXPECT_TRUE (s.isFloatingModWindowShown());
    EXPECT_EQ (s.getFloatingContent().tabs.getCurrentTabIndex(), 0);
    s.showFloatingModWindow (0);
    EXPECT_FALSE (s.isFloatingModWindowShown()) << "a second click on the shown page closes the window";

    // Dragged past its default right edge, it comes back at the next opening.
    window.setTopLeftPosition (1000, 243);
    // The default right edge is 240 + 700 = 940, so a left edge at 1000 lies wholly past it and
    // opening moves the window back.
    s.showFloatingModWindow (1);
    EXPECT_EQ (window.getPosition(), juce::Point<int> (240, 243));

    // The handler is called directly, so the test does not depend on keyboard focus.
    window.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_FALSE (s.isFloatingModWindowShown());

    s.showFloatingModWindow (4);
    window.closeButtonPressed();
    EXPECT_FALSE (s.isFloatingModWindowShown());

    // The "Close" tab closes it too; the next opening shows the asked page.
    s.showFloatingModWindow (3);
    auto* closeTab = s.getFloatingContent().tabs.getTabbedButtonBar().getTabButton (Torvin_FloatModSrcWndw::closeTab);
    ASSERT_NE (closeTab, nullptr);
    EXPECT_EQ (closeTab->getButtonText(), "Close");
    // triggerClick() posts the click as a message, so the window closes only once the queue has
    // run.
    closeTab->triggerClick();
    EXPECT_TRUE (torvin_test::pumpUntil ([&] { return ! s.isFloatingModWindowShown(); }));
    // Page 3 was asked for last time as well, but with the window closed this opens it again and
    // must not count as a second click.
    s.showFloatingModWindow (3);
    EXPECT_EQ (s.getFloatingContent().tabs.getCurrentTabIndex(), 3);
    s.closeFloatingModWindow();

    // The size limits keep the ratio of the default size.
    auto* limits = window.getConstrainer();
    ASSERT_NE (limits, nullptr);
    // Both limits scale the default 700 x 264: 0.6 gives 420 x 158.4, cut to 158, and 2 gives 1400
    // x 528.
    EXPECT_EQ (limits->getMinimumWidth(), 420);
    EXPECT_EQ (limits->getMinimumHeight(), 158);
    EXPECT_EQ (limits->getMaximumWidth(), 1400);
    EXPECT_EQ (limits->getMaximumHeight(), 528);
}

// The floating window's step pages edit the same parameters as the bottom
// area's.
TEST_F (ModulatorPages, BothPlacesShowTheSameValues)
{
    auto& floating = strip().getFloatingContent().getStepPage (0);
    auto& docked = bottom().getStepPage (0);
    // The two pages are separate objects that meet only in the parameters. The other one is read
    // without pumping, so the change has to cross over within this call.
    docked.controlPanel.speed.setValue (0.8, juce::sendNotificationSync);
    // The tolerance allows for the value's trip through a float parameter.
    EXPECT_NEAR (floating.controlPanel.speed.getValue(), 0.8, 1.0e-6);
    floating.controlPanel.retrig.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (docked.controlPanel.retrig.getToggleState());
}
} // namespace
