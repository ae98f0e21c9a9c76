/*
 * Tests how the main panel arranges and swaps its parts inside a complete editor. The bottom
 * modulation panel and the preset browser are children of the main panel only while shown, and
 * opening the former narrows the bottom panel and stores its page in the UI state, from which a
 * new editor can restore it. Later tests render the editor or the panel into images and compare
 * pixels, to catch drawing that bounds alone would not reveal. Clicks made with triggerClick are
 * posted as messages, so those tests deliver pending messages before looking at the result.
 */
#include <gtest/gtest.h>

#include "gui/editor/Torvin_MainPanel.h"
#include "gui/modsrc/ModSrcUnit.h"
#include "gui/support/EditorFixture.h"

namespace
{
using torvin_test::EditorFixture;
using R = juce::Rectangle<int>;

struct MainPanel : public EditorFixture
{
    Torvin_MainPanel& main() { return *editor->getMainPanel(); }
};

TEST_F (MainPanel, DesignSizeLayout)
{
    auto& m = main();
    // The rows stack without overlap: the header ends at 24, the upper panel at 426, the source
    // row at 494, the bottom panel at 723 and the tooltip strip at 748. The content path fills 27
    // to 726, exactly up to the strip.
    EXPECT_EQ (m.header.getBounds(), R (0, 3, 1204, 21));
    EXPECT_EQ (m.upperPanel.getBounds(), R (2, 29, 1200, 397));
    EXPECT_EQ (m.modSrcPanel.getBounds(), R (3, 427, 1198, 67));
    EXPECT_EQ (m.bottomPanel.getBounds(), R (2, 496, 1200, 227));
    EXPECT_EQ (m.tooltipPanel.getBounds(), R (0, 726, 1204, 22));
    EXPECT_EQ (m.getContentPath().getBounds().toNearestInt(), R (0, 27, 1204, 699));
    ASSERT_NE (m.getBottomShadower(), nullptr);

    // The bottom panel gives up its right part, ending at 662, and the modulation panel takes 668
    // to 1198; the source row above keeps its width.
    m.showBottomModPanel (2);
    EXPECT_EQ (m.bottomPanel.getBounds(), R (2, 496, 660, 227));
    EXPECT_EQ (m.bottomModPanel().getBounds(), R (668, 498, 530, 222));
    EXPECT_EQ (m.modSrcPanel.getBounds(), R (3, 427, 1198, 67));
}

TEST_F (MainPanel, PresetBrowserRectangleLiesBetweenHeaderAndTooltipStrip)
{
    const auto r = main().getPresetBrowserBounds();
    // 0.036 x 750 is a hair below 27 in float arithmetic, so the top truncates to 28.
    EXPECT_EQ (r, R (5, 28, 1194, 695));

    // A panel too short for the band keeps a height of 0.
    main().setSize (100, 2);
    EXPECT_EQ (main().getPresetBrowserBounds().getHeight(), 0);
}

TEST_F (MainPanel, BrowserToggleSwapsTheMiddlePanels)
{
    auto& m = main();
    // Opened first, to show that the browser leaves this panel visible and merely lies over it.
    m.showBottomModPanel (0);
    // Changes the state without a click, so the explicit update below is what reads the button and
    // swaps the panels.
    m.header.browserButton.setToggleState (true, juce::dontSendNotification);
    m.updatePresetBrowserVisibility();

    EXPECT_EQ (m.presetBrowser.getParentComponent(), &m);
    EXPECT_TRUE (m.presetBrowser.isVisible());
    EXPECT_EQ (m.presetBrowser.getBounds(), m.getPresetBrowserBounds());
    // JUCE draws children in index order, so the last one is in front; the browser has to be there
    // to cover the modulation panel.
    EXPECT_EQ (m.getIndexOfChildComponent (&m.presetBrowser), m.getNumChildComponents() - 1);
    EXPECT_FALSE (m.upperPanel.isVisible());
    EXPECT_FALSE (m.bottomPanel.isVisible());
    EXPECT_FALSE (m.modSrcPanel.isVisible());
    EXPECT_TRUE (m.header.isVisible());
    EXPECT_TRUE (m.tooltipPanel.isVisible());
    EXPECT_TRUE (m.bottomModPanel().isVisible());

    m.header.browserButton.setToggleState (false, juce::dontSendNotification);
    m.updatePresetBrowserVisibility();
    EXPECT_EQ (m.presetBrowser.getParentComponent(), nullptr);
    EXPECT_TRUE (m.upperPanel.isVisible() && m.bottomPanel.isVisible() && m.modSrcPanel.isVisible());
}

TEST_F (MainPanel, BottomModPanelShowsAndHidesWithTheStoredPage)
{
    auto& m = main();
    // A ValueTree is a handle to shared data, so this copy sees what the panel writes.
    auto ui = processor->uiStateTree;

    m.showBottomModPanel (2);
    EXPECT_TRUE (m.isBottomModPanelShown());
    EXPECT_EQ (m.bottomModPanel().getParentComponent(), &m);
    EXPECT_TRUE (m.bottomModPanel().getPageButton (2)->getToggleState());
    EXPECT_EQ (m.bottomModPanel().currentTab, 2);
    EXPECT_TRUE (m.bottomPanel.keyboardPage.keyboardPanel.compactKeyboard);
    // btmmodpanel records the open page and goes to -1 when the panel is hidden; btm_modsel
    // follows the selected tab.
    EXPECT_EQ ((int) ui.getProperty ("btmmodpanel"), 2);
    EXPECT_EQ ((int) ui.getProperty ("btm_modsel"), 2);

    m.hideBottomModPanel();
    EXPECT_FALSE (m.isBottomModPanelShown());
    EXPECT_EQ (m.bottomModPanel().getParentComponent(), nullptr);
    EXPECT_FALSE (m.bottomPanel.keyboardPage.keyboardPanel.compactKeyboard);
    EXPECT_EQ ((int) ui.getProperty ("btmmodpanel"), -1);
    EXPECT_EQ (m.bottomPanel.getWidth(), 1200);

    // The close button of the panel hides it.
    m.showBottomModPanel (1);
    m.bottomModPanel().getPageButton (Torvin_BtmModPanel::closePage)->setToggleState (true, juce::sendNotification);
    EXPECT_FALSE (m.isBottomModPanelShown());
}

TEST_F (MainPanel, StoredPageRestoresAtStartUp)
{
    // A stored page reopens the panel, while -1, written on hiding, and a property that does not
    // exist both leave it closed.
    const std::pair<juce::var, bool> cases[] = { { 2, true }, { -1, false }, { juce::var(), false } };
    for (const auto& [stored, shown] : cases)
    {
        // The old editor goes before the property changes, so the new one starts from the stored
        // value alone.
        editor.reset();
        processor->uiStateTree.setProperty ("btmmodpanel", stored, nullptr);
        // Setting a void value still leaves a property behind; removing it gives the state of a
        // tree that never had one.
        if (stored.isVoid())
            processor->uiStateTree.removeProperty ("btmmodpanel", nullptr);
        editor.reset (dynamic_cast<TorvinAudioProcessorEditor*> (processor->createEditor()));

        main().restoreBottomModPanel();
        EXPECT_EQ (main().isBottomModPanelShown(), shown) << stored.toString();
        if (shown)
        {
            EXPECT_EQ (main().bottomModPanel().currentTab, 2);
        }
    }
}

TEST_F (MainPanel, PageBeyondTheButtonsSelectsTheLastButtonAndNoTab)
{
    auto& m = main();
    m.showBottomModPanel (4);
    // A negative page is clamped only for the button, where -3 lights button 0. No tab is
    // selected, and the property keeps the -3 as passed.
    m.showBottomModPanel (-3);
    EXPECT_TRUE (m.bottomModPanel().getPageButton (0)->getToggleState());
    EXPECT_EQ (m.bottomModPanel().currentTab, -1);
    EXPECT_EQ ((int) processor->uiStateTree.getProperty ("btmmodpanel"), -3);
}

TEST_F (MainPanel, ResetAfterInitReturnsTheBottomModPanelToItsFirstPage)
{
    auto& m = main();
    // The reset must also reach the panel while it is hidden and has no parent. Page 3 is opened
    // in both rounds so that returning to page 0 is a real change.
    for (bool shown : { true, false })
    {
        m.showBottomModPanel (3);
        if (! shown)
            m.hideBottomModPanel();
        m.resetAfterInit();
        EXPECT_TRUE (m.bottomModPanel().getPageButton (0)->getToggleState());
        EXPECT_EQ (m.bottomModPanel().currentTab, 0);
        EXPECT_EQ ((int) processor->uiStateTree.getProperty ("btm_modsel"), 0);
        // Relabelling the source tiles is left to a timer, so only its start is checked.
        EXPECT_TRUE (m.modSrcPanel.isTimerRunning (Torvin_ModSrcPanel::relabelTimer));
    }
}

TEST_F (MainPanel, ThemeRepaintsBackgroundAndReachesTheChildren)
{
    auto& m = main();
    m.themeIndex = 18;
    m.applyColourTheme();
    EXPECT_EQ (m.background.fillColour, m.palette->getColour (0, 18).getARGB());
    EXPECT_EQ (m.header.themeIndex, 18);
    EXPECT_EQ (m.tooltipPanel.themeIndex, 18);
    EXPECT_EQ (m.bottomPanel.themeIndex, 18);

    juce::Image image (juce::Image::ARGB, 1204, 750, true);
    {
        // The inner block ends the Graphics object before any pixel is read, so that all drawing
        // has reached the image.
        juce::Graphics g (image);
        m.paintEntireComponent (g, false);
    }
    // The content band shows role 1 (here in the gap between the filter and
    // envelope columns), the header band role 0.
    const auto& up = m.upperPanel;
    // Recomputed from the panel's current size and oscillator type, so the probe follows the
    // layout. getRight() is the first column outside the filter, and adding the panel's position
    // turns it into main panel coordinates.
    const auto l = Torvin_UpperPanel::computeLayout (up.getWidth(), up.getHeight(), up.oscillatorType);
    const auto gap = up.getPosition() + juce::Point<int> (l.filter.getRight(), l.filter.getCentreY());
    EXPECT_EQ (image.getPixelAt (gap.x, gap.y).getARGB(), m.palette->getColour (1, 18).getARGB());
    // The header component starts at y = 3, so this pixel shows the main panel's own background.
    EXPECT_EQ (image.getPixelAt (1, 1).getARGB(), m.palette->getColour (0, 18).getARGB());
}

// The product and maker names lie on the header band with no box of their
// own, also once the modulation panel has been opened from a source tile and
// closed again: around each label and on its empty face the editor paints
// the band's colour.
TEST_F (MainPanel, HeaderLabelsStayOnTheBandAfterTheModulationPanel)
{
    auto& m = main();
    auto& header = m.header;
    const auto band = m.themeColour (0);
    const auto expectPlainBand = [&] (const char* when)
    {
        // Taken at scale 1, so image pixels and editor coordinates are the same.
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        struct Probe
        {
            juce::Label& label;
            int faceX; // a column of the face the text leaves empty
        };
        for (const auto& p : { Probe { header.productLabel, header.productLabel.getWidth() - 4 }, Probe { header.makerLabel, 3 } })
        {
            // Converts through all parents in between, as the labels are nested below the editor.
            const auto r = editor->getLocalArea (&p.label, p.label.getLocalBounds());
            // Two probes lie beside the label and two on its face, at mid-height and just under
            // the top edge. For a label at x = 10 and 50 wide, the outer ones fall on 8 and 61,
            // each the second column outside.
            const juce::Point<int> points[] = { { r.getX() - 2, r.getCentreY() }, { r.getRight() + 1, r.getCentreY() },
                                                { r.getX() + p.faceX, r.getCentreY() }, { r.getX() + p.faceX, r.getY() + 1 } };
            // Compared as text without alpha, so a failure prints readable colours.
            for (const auto& pt : points)
                EXPECT_EQ (image.getPixelAt (pt.x, pt.y).toDisplayString (false), band.toDisplayString (false))
                    << p.label.getText() << " at " << pt.toString() << ", " << when;
        }
    };

    expectPlainBand ("as the editor opens");
    m.modSrcPanel.findTile ("LFO1")->screenButton.triggerClick();
    torvin_test::deliverPending();
    // Without an open panel the next probe would prove nothing, so the test stops here.
    ASSERT_TRUE (m.isBottomModPanelShown());
    expectPlainBand ("with the modulation panel open");
    m.bottomModPanel().getPageButton (Torvin_BtmModPanel::closePage)->triggerClick();
    torvin_test::deliverPending();
    ASSERT_FALSE (m.isBottomModPanelShown());
    expectPlainBand ("after the modulation panel closed");
}

// The modulation panel lays the keyboard page out again as it opens and
// closes; afterwards its master boxes are drawn where they were (the drawn
// box moved by the offset it had at the first layout).
TEST_F (MainPanel, MasterBoxesStayInPlaceAfterTheModulationPanel)
{
    auto& m = main();
    auto& master = m.bottomPanel.keyboardPage.keyboardPanel.masterPanel;
    // Cuts each box's area out of the painted editor. The area is worked out anew on every call,
    // so what gets compared is the drawing relative to the box.
    const auto paintBoxes = [&]
    {
        std::vector<juce::Image> images;
        // The list type is spelled out because the two pointers have different types.
        for (auto* box : std::initializer_list<juce::Component*> { &master.transpFinePanel, &master.voicePanel })
            images.push_back (editor->createComponentSnapshot (editor->getLocalArea (box, box->getLocalBounds()), true, 1.0f));
        return images;
    };
    const auto before = paintBoxes();
    m.modSrcPanel.findTile ("LFO1")->screenButton.triggerClick();
    torvin_test::deliverPending();
    ASSERT_TRUE (m.isBottomModPanelShown());
    m.bottomModPanel().getPageButton (Torvin_BtmModPanel::closePage)->triggerClick();
    torvin_test::deliverPending();
    ASSERT_FALSE (m.isBottomModPanelShown());
    const auto after = paintBoxes();

    for (size_t b = 0; b < before.size(); ++b)
    {
        int changed = 0;
        for (int y = 0; y < before[b].getHeight(); ++y)
            for (int x = 0; x < before[b].getWidth(); ++x)
                changed += before[b].getPixelAt (x, y) != after[b].getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (changed, 0) << "box " << b;
    }
}
} // namespace
