/*
 * Exercises the strip of modulation source tiles, the level bar geometry and the label font
 * factors. Most tests build the strip straight from the processor's parameters and data, store
 * levels in modulationDisplay, call pollValues by hand and then inspect a tile's value, redraw
 * timer and level path. Drawing is a second step: a poll hands the value over and starts a timer,
 * while updateLevelPath turns the value into a shape. Switch changes go through parameters,
 * followed by a direct call to updateActiveStates or relabelSwitchableTiles where a test does not
 * wait for timers. Polarity, hover highlighting and the bottom area are tested inside a whole
 * editor.
 */
#include <gtest/gtest.h>

#include "gui/editor/Torvin_MainPanel.h"
#include "gui/modsrc/ModSrcLevelPath.h"
#include "gui/modsrc/Torvin_ModSrcPanel.h"
#include "gui/support/EditorFixture.h"
#include "gui/support/ProcessorStateFixture.h"

#include <cmath>
#include <limits>

namespace
{
using torvin_test::ProcessorStateFixture;

// Gives each test its own strip, built from objects that belong to the fixture's processor. That
// ownership fixes the order in SetUp and TearDown.
struct ModSrcStrip : public ProcessorStateFixture
{
    void SetUp() override
    {
        // Has to run before the strip is built, because processor is dereferenced on the next
        // line.
        ProcessorStateFixture::SetUp();
        auto& p = *processor;
        strip = std::make_unique<Torvin_ModSrcPanel> (p.parameters, p.lfoData, p.stepSeqData, p.sahData, p.mathData,
                                                      p.synthGlobalData, p.mpeEnvTree, p.uiStateTree);
    }

    void TearDown() override
    {
        // The strip goes first, while the processor whose data it was built from still exists.
        strip.reset();
        ProcessorStateFixture::TearDown();
    }

    // The result of findTile is dereferenced unchecked, so name has to be one of the short names
    // listed in the order test below.
    ModSrcUnit& tile (const char* name) { return *strip->findTile (name); }

    std::unique_ptr<Torvin_ModSrcPanel> strip;
};

TEST_F (ModSrcStrip, TilesAreListedInSourceNumberOrder)
{
    // The position in this list is also the slot in modulationDisplay that the polling tests
    // write: PB is 0, LFO1 is 7 and ENV1 is 13. It has 17 entries and the loop runs to numTiles,
    // so a new tile needs a new name here.
    const char* order[] = { "PB", "MW", "PS", "V", "KT", "A", "R", "LFO1", "LFO2", "SAH",
                            "SEQMENV1", "SEQMENV2", "SEQMENV3", "ENV1", "ENV2", "ENV3", "ENV4" };
    for (int i = 0; i < Torvin_ModSrcPanel::numTiles; ++i)
        EXPECT_EQ (strip->getTile (i).shortName, order[i]) << i;
}

TEST_F (ModSrcStrip, LayoutAtTheDesignSize)
{
    // At this height the margin is 2, which explains the outer areas: the maths area is 82 - 2 x 2
    // = 78 high, and the macro area ends at 871 + 321 = 1192, 2 pixels before the right edge.
    strip->setSize (1194, 82);
    const std::pair<const char*, juce::Rectangle<int>> cases[] = {
        { "PB", { 243, 4, 55, 36 } },
        { "LFO1", { 535, 4, 69, 36 } },
        { "ENV1", { 754, 4, 52, 36 } },
    };
    for (const auto& [name, bounds] : cases)
        EXPECT_EQ (tile (name).getBounds(), bounds) << name;

    EXPECT_EQ (strip->getMathArea(), juce::Rectangle<int> (2, 2, 238, 78));
    EXPECT_EQ (strip->getSourceSwitch (0).getBounds(), juce::Rectangle<int> (301, 43, 55, 30));
    EXPECT_EQ (strip->getMacroArea(), juce::Rectangle<int> (871, 2, 321, 75));

    // Column order of the first block's rows.
    EXPECT_LT (tile ("PB").getX(), tile ("PS").getX());
    // On screen PS stands left of MW although MW has the lower source number, so the layout cannot
    // simply follow the tile index.
    EXPECT_LT (tile ("PS").getX(), tile ("MW").getX());
    EXPECT_LT (tile ("MW").getX(), tile ("R").getX());
    EXPECT_LT (tile ("R").getX(), tile ("V").getX());
    // An equal x means the two tiles share a column, one above the other.
    EXPECT_EQ (tile ("KT").getX(), tile ("PB").getX());
    EXPECT_EQ (tile ("A").getX(), tile ("R").getX());
    EXPECT_EQ (tile ("SEQMENV3").getX(), tile ("SAH").getX());
    EXPECT_EQ (tile ("ENV4").getY(), tile ("SEQMENV1").getY());
}

TEST_F (ModSrcStrip, MarginFollowsTheHeightWithinItsLimits)
{
    // In proportion to the 150 row, a height of 300 would give a margin of 6. The expected 4 shows
    // the upper limit at work.
    const std::pair<int, int> cases[] = { { 82, 2 }, { 150, 3 }, { 300, 4 } }; // height, m
    for (const auto& [height, m] : cases)
    {
        strip->setSize (1194, height);
        EXPECT_EQ (strip->getMathArea().getY(), m) << height;
    }
}

TEST_F (ModSrcStrip, TinyAndEmptySizesLayOutWithoutNegativeSizes)
{
    // Taking a margin of 2 from both sides of a 3 x 2 strip would leave -1 x -2, so the layout has
    // to stop at zero for the tiles and for the parts inside them.
    for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (3, 2), juce::Point<int> (40, 10) })
    {
        strip->setSize (size.x, size.y);
        for (int i = 0; i < Torvin_ModSrcPanel::numTiles; ++i)
        {
            auto& t = strip->getTile (i);
            EXPECT_GE (t.getWidth(), 0);
            EXPECT_GE (t.getHeight(), 0);
            EXPECT_GE (t.handle.getWidth(), 0);
            EXPECT_GE (t.screenButton.getWidth(), 0);
        }
    }
}

TEST_F (ModSrcStrip, TileLayoutWithAndWithoutScreenButton)
{
    auto& lfo = tile ("LFO1");
    // A border of one pixel on each side leaves 67 x 34 of the 69 x 36 tile, and the figures below
    // start from there. The bar sits one pixel inside its strip: y = 1 + 29 + 1 = 31, height 5 - 2
    // = 3, width 67 - 2 = 65.
    lfo.setSize (69, 36);
    // s = trunc(0.15 x 34) = 5, n = 29; k = trunc(0.82 x 29) = 23, g = 2.
    EXPECT_EQ (lfo.getBarArea(), juce::Rectangle<int> (2, 31, 65, 3));
    // The button's slot is k = 23 wide and gives up the gap of 2 on its left, so the button starts
    // at x = 47 and is 21 wide.
    EXPECT_EQ (lfo.screenButton.getBounds(), juce::Rectangle<int> (1 + (67 - 23) + 2, 1, 21, 29));
    EXPECT_EQ (lfo.handle.getBounds(), juce::Rectangle<int> (1, 1, 67 - 23 - 1, 29));

    auto& pb = tile ("PB");
    // The inner area is 53 x 78. Unlimited, the bar strip would be trunc(0.15 x 78) = 11 high; at
    // 6 the handle keeps 78 - 6 = 72 and the bar starts at 1 + 72 + 1 = 74. With no screen button
    // the handle takes the full 53.
    pb.setSize (55, 80);
    // s limited to 6.
    EXPECT_EQ (pb.getBarArea(), juce::Rectangle<int> (2, 74, 51, 4));
    EXPECT_EQ (pb.handle.getBounds(), juce::Rectangle<int> (1, 1, 53, 72));
    EXPECT_FALSE (pb.screenButton.isVisible());
}

TEST (ModSrcLevelPath, UnipolarAndBipolarBars)
{
    const juce::Rectangle<int> bar (2, 31, 64, 3);
    struct Case { float v; bool bipolar; juce::Rectangle<float> expected; };
    // The unipolar right edge is measured from x = 0, not from the bar's left edge: 0.5 x 64 = 32,
    // which leaves 30 pixels from x = 2. Bipolar bars grow from the centre at 2 + 32 = 34 by |v| x
    // 32, so -0.25 covers 26 to 34.
    const Case cases[] = {
        { 1.0f, false, { 2, 31, 62, 3 } },    // right edge at v x w: 2 pixels short of the track's end
        { 0.5f, false, { 2, 31, 30, 3 } },
        { 0.0f, false, {} },
        { 0.5f, true, { 34, 31, 16, 3 } },    // from the centre to the right
        { -1.0f, true, { 2, 31, 32, 3 } },    // the whole left half
        { -0.25f, true, { 26, 31, 8, 3 } },
        { 0.0f, true, {} },
        { 4.0f, true, { 34, 31, 32, 3 } },    // beyond the range: a full half
    };
    // A level of zero gives an empty path, whose bounds equal a default rectangle; that is what
    // the {} rows compare with.
    for (const auto& c : cases)
        EXPECT_EQ (computeModSrcLevelPath (c.v, bar, c.bipolar).getBounds(), c.expected) << c.v << " " << c.bipolar;

    // Infinity is not handled like the out-of-range 4.0 above, which fills half the bar. Both
    // non-finite values give an empty path.
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
        for (bool bipolar : { false, true })
            EXPECT_TRUE (computeModSrcLevelPath (bad, bar, bipolar).isEmpty());
}

TEST (DraggableItemBase3, FontSizeFactors)
{
    // Length alone does not decide the factor: Velocity and Abcdefgh both have 8 characters but
    // give 0.62 and 0.64. The two alphabet strings stand for labels without an entry of their own,
    // one of 8 and one of 11 characters.
    const std::pair<const char*, float> cases[] = {
        { "PitchBend", 0.58f }, { "C-Pressure", 0.555f }, { "ModWheel", 0.54f }, { "Velocity", 0.62f },
        { "Alternate", 0.6f }, { "SEQ/MEnv1", 0.46f }, { "SEQ/MEnv3", 0.46f }, { "S&H", 0.72f },
        { "Env1", 0.72f }, { "KeyTrk", 0.65f }, { "ArpMod1", 0.65f }, { "Abcdefgh", 0.64f }, { "Abcdefghijk", 0.53f },
    };
    for (const auto& [name, factor] : cases)
        EXPECT_FLOAT_EQ (DraggableItemBase3::fontSizeFactorFor (name), factor) << name;
}

TEST_F (ModSrcStrip, TooltipsByKindOfTile)
{
    // Only the endings are compared. PS and MW are the two tiles with a switchable source, so
    // their tips mention the right-click; LFO1 has a screen button and PB has neither.
    EXPECT_TRUE (tile ("LFO1").handle.getTooltip().endsWith ("TV screen for editing."));
    EXPECT_TRUE (tile ("PS").handle.getTooltip().endsWith ("Right-click to change the active mod source."));
    EXPECT_TRUE (tile ("MW").handle.getTooltip().endsWith ("Right-click to change the active mod source."));
    EXPECT_TRUE (tile ("PB").handle.getTooltip().endsWith ("for assignment"));
}

TEST_F (ModSrcStrip, PolledValuesReachTheTilesAndRedrawOnlyOnChange)
{
    strip->setSize (1194, 82);
    auto& global = processor->synthGlobalData;
    // Slots follow the source number order, so 7 and 13 have to match the tile list at the top.
    global.modulationDisplay[7].store (0.5f);  // LFO1
    global.modulationDisplay[13].store (0.25f); // ENV1
    strip->pollValues();
    EXPECT_FLOAT_EQ (tile ("LFO1").getValue(), 0.5f);
    EXPECT_FLOAT_EQ (tile ("ENV1").getValue(), 0.25f);
    EXPECT_TRUE (tile ("LFO1").isTimerRunning (ModSrcUnit::redrawTimer));
    // Nothing was stored for PB, so its value did not change and its redraw timer has to stay
    // idle.
    EXPECT_FALSE (tile ("PB").isTimerRunning (ModSrcUnit::redrawTimer));

    global.modulationDisplay[0].store (std::numeric_limits<float>::quiet_NaN());
    strip->pollValues();
    // The tile keeps NaN as its value; it is filtered out later, when the level path is computed.
    EXPECT_TRUE (std::isnan (tile ("PB").getValue()));
    tile ("PB").updateLevelPath();
    EXPECT_TRUE (tile ("PB").getLevelPath().isEmpty());

    tile ("ENV1").updateLevelPath();
    const auto bar = tile ("ENV1").getBarArea();
    // At 52 pixels wide the ENV1 tile has a bar 48 wide, so the right edge lies at 0.25 x 48 = 12,
    // again counted from x = 0.
    EXPECT_FLOAT_EQ (tile ("ENV1").getLevelPath().getBounds().getRight(), 0.25f * (float) bar.getWidth());
}

// A poll that finds the values it found before redraws nothing: a switched-off
// source with a moving value, and a source that shows NaN, settle too.
TEST_F (ModSrcStrip, UnchangedValuesStartNoRedraw)
{
    strip->setSize (1194, 82);
    auto& global = processor->synthGlobalData;
    setParameter ("lfo1_onoff", 0.0f);
    strip->updateActiveStates();
    global.modulationDisplay[7].store (0.8f);                                    // LFO1, off
    // NaN compares unequal even to itself, so a plain "new != old" test would report a change on
    // every poll and the tile would redraw without end.
    global.modulationDisplay[0].store (std::numeric_limits<float>::quiet_NaN()); // PB

    // Does by hand what the redraw timers would lead to: updates the path of each waiting tile,
    // then stops its timer. If the timers kept running, the check after the second poll could not
    // tell an old redraw from a new one.
    auto runRedraws = [this]
    {
        for (int i = 0; i < strip->getNumTiles(); ++i)
            if (strip->getTile (i).isTimerRunning (ModSrcUnit::redrawTimer))
            {
                strip->getTile (i).updateLevelPath();
                strip->getTile (i).stopTimer (ModSrcUnit::redrawTimer);
            }
    };
    strip->pollValues();
    runRedraws();
    EXPECT_TRUE (tile ("LFO1").getLevelPath().isEmpty());

    // The stored values are the same as in the first poll, so no tile may ask for a redraw.
    strip->pollValues();
    for (int i = 0; i < strip->getNumTiles(); ++i)
        EXPECT_FALSE (strip->getTile (i).isTimerRunning (ModSrcUnit::redrawTimer)) << strip->getTile (i).getName();
}

TEST_F (ModSrcStrip, SwitchedOffModulatorsAreDimmedAndDrawNoBar)
{
    strip->setSize (1194, 82);
    auto& lfo = tile ("LFO1");
    processor->synthGlobalData.modulationDisplay[7].store (0.8f);
    strip->pollValues();
    lfo.updateLevelPath();
    // Proves that a bar was there, so the empty path further down is the effect of switching off.
    ASSERT_FALSE (lfo.getLevelPath().isEmpty());

    setParameter ("lfo1_onoff", 0.0f);
    setParameter ("sah_onoff", 0.0f);
    strip->updateActiveStates();
    EXPECT_FALSE (lfo.isActive());
    // An alpha of 0.39 becomes 99 of 255, which reads back as about 0.388; the tolerance covers
    // that rounding.
    EXPECT_NEAR (lfo.handle.getAlpha(), 0.39f, 0.005f); // stored as a byte
    // No updateLevelPath call lies in between, so updateActiveStates has to clear the bar itself.
    EXPECT_TRUE (lfo.getLevelPath().isEmpty());
    EXPECT_FALSE (tile ("SAH").isActive());
    EXPECT_TRUE (tile ("LFO2").isActive());

    // Slot 7 still holds 0.8. Neither a new poll nor a new path may bring the bar back while the
    // LFO is off.
    strip->pollValues();
    lfo.updateLevelPath();
    EXPECT_TRUE (lfo.getLevelPath().isEmpty());

    setParameter ("lfo1_onoff", 1.0f);
    strip->updateActiveStates();
    EXPECT_FLOAT_EQ (lfo.handle.getAlpha(), 1.0f);
}

TEST_F (ModSrcStrip, SourceSwitchesAreBoundBothWays)
{
    const std::pair<int, const char*> cases[] = { { 0, "settings_modsrc1" }, { 1, "settings_modsrc2" } };
    for (const auto& [index, id] : cases)
    {
        auto& sw = strip->getSourceSwitch (index);
        EXPECT_FALSE (sw.getToggleState()) << id;
        // triggerClick only posts a message, so the parameter changes once the pending messages
        // have been delivered.
        sw.triggerClick();
        torvin_test::deliverPending();
        EXPECT_FLOAT_EQ (value (id), 1.0f) << id;
        setParameter (id, 0.0f);
        torvin_test::deliverPending();
        EXPECT_FALSE (sw.getToggleState()) << id;
    }
}

TEST_F (ModSrcStrip, SwitchClickRelabelsTheTileAfterTheDelay)
{
    auto& ps = tile ("PS");
    auto& mw = tile ("MW");
    // Brings both labels in line with the current parameters first, so the test starts from known
    // texts.
    strip->relabelSwitchableTiles();
    EXPECT_EQ (ps.handle.getDisplayText(), "C-Pressure");
    EXPECT_EQ (mw.handle.getDisplayText(), "ModWheel");

    strip->getSourceSwitch (0).triggerClick();
    torvin_test::deliverPending();
    EXPECT_TRUE (strip->isTimerRunning (Torvin_ModSrcPanel::relabelTimer));
    // The click has changed the switch but the label waits for the timer, so the old text still
    // shows here.
    EXPECT_EQ (ps.handle.getDisplayText(), "C-Pressure");
    torvin_test::pumpUntil ([&] { return ! strip->isTimerRunning (Torvin_ModSrcPanel::relabelTimer); }, 10000);
    EXPECT_EQ (ps.handle.getDisplayText(), "ArpMod1");
    EXPECT_FALSE (strip->isTimerRunning (Torvin_ModSrcPanel::relabelTimer));

    // The second switch takes the direct route: the parameter is set and the relabelling called at
    // once, with no delay to wait for.
    setParameter ("settings_modsrc2", 1.0f);
    strip->relabelSwitchableTiles();
    EXPECT_EQ (mw.handle.getDisplayText(), "ArpMod2");
}

TEST_F (ModSrcStrip, SourceChoiceMenuResultSetsTheSwitch)
{
    auto& ps = tile ("PS");
    // The first argument picks the switch and the second is the menu result. 0 means dismissed and
    // changes nothing, while results 1 and 2 set the parameter to 0 and 1.
    ps.handle.handleSourceChoice (0, 0);
    EXPECT_FLOAT_EQ (value ("settings_modsrc1"), 0.0f) << "dismissed";
    ps.handle.handleSourceChoice (0, 2);
    // The relabelling waits 100 ms; a slow message loop may already have run it.
    EXPECT_TRUE (strip->isTimerRunning (Torvin_ModSrcPanel::relabelTimer));
    torvin_test::deliverPending();
    EXPECT_FLOAT_EQ (value ("settings_modsrc1"), 1.0f);
    tile ("MW").handle.handleSourceChoice (1, 1);
    EXPECT_FLOAT_EQ (value ("settings_modsrc2"), 0.0f);
}

TEST_F (ModSrcStrip, DoubleClickFlipsOnlyModulators)
{
    const std::pair<const char*, const char*> modulators[] = {
        { "LFO1", "lfo1_onoff" }, { "LFO2", "lfo2_onoff" }, { "SAH", "sah_onoff" },
        { "SEQMENV1", "stepseqmenv1_onoff" }, { "SEQMENV3", "stepseqmenv3_onoff" },
    };
    for (const auto& [name, id] : modulators)
    {
        // Modulators need not start in the same state, so the expected value is derived from the
        // one read here.
        const float before = value (id);
        auto& t = tile (name);
        // The press is made on the handle but handed to the tile, so a double click that begins on
        // the handle has to count for the tile.
        t.mouseDoubleClick (torvin_test::EditorFixture::pressOn (t.handle, {}));
        EXPECT_FLOAT_EQ (value (id), 1.0f - before) << name;
    }

    // These tiles must not flip a modulator, and lfo1_onoff is the parameter watched for a stray
    // write.
    const std::pair<const char*, const char*> others[] = { { "PB", "lfo1_onoff" }, { "ENV2", "lfo1_onoff" } };
    for (const auto& [name, id] : others)
    {
        const float before = value (id);
        tile (name).mouseDoubleClick (torvin_test::EditorFixture::pressOn (tile (name), {}));
        EXPECT_FLOAT_EQ (value (id), before) << name;
    }
}

TEST_F (ModSrcStrip, PollingRunsOnlyWhileShowing)
{
    // The strip was never placed in a window, so it is not showing and the watch callback must
    // leave polling off.
    strip->timerCallback (Torvin_ModSrcPanel::watchTimer);
    EXPECT_FALSE (strip->isPolling());
}

// Polarity comes from the editor; the handles write its highlighted source.
struct ModSrcStripInEditor : public torvin_test::EditorFixture
{
    // Returns the strip that belongs to the editor's main panel, so these tests see it connected
    // to the rest of the editor.
    Torvin_ModSrcPanel& strip() { return editor->getMainPanel()->modSrcPanel; }
};

TEST_F (ModSrcStripInEditor, HoverWritesTheHighlightedSource)
{
    auto* lfo2 = strip().findTile ("LFO2");
    ASSERT_NE (lfo2, nullptr);
    // Entering writes the tile's short name to the bridge, and leaving replaces it with the text
    // "off" rather than an empty string.
    lfo2->handle.mouseEnter (pressOn (lfo2->handle, {}));
    EXPECT_EQ (processor->getEditorBridge().highlightedSource.toString(), "LFO2");
    lfo2->handle.mouseExit (pressOn (lfo2->handle, {}));
    EXPECT_EQ (processor->getEditorBridge().highlightedSource.toString(), "off");
}

TEST_F (ModSrcStripInEditor, BipolarModulatorsDrawFromTheCentre)
{
    auto& lfo = *strip().findTile ("LFO1");
    processor->parameters.getParameter ("lfo1_bipolar")->setValueNotifyingHost (1.0f);
    // The tile keeps its own copy of the polarity, so it is queried again after each change of the
    // parameter.
    lfo.queryPolarity();
    ASSERT_TRUE (lfo.isBipolarNow());
    lfo.setValue (-0.5f);
    lfo.updateLevelPath();
    const auto bar = lfo.getBarArea().toFloat();
    const auto bounds = lfo.getLevelPath().getBounds();
    // A negative level ends at the centre. The half width is an integer division: a bar 65 wide
    // has its centre 32 pixels from the left, not 32.5.
    EXPECT_FLOAT_EQ (bounds.getRight(), bar.getX() + (float) (lfo.getBarArea().getWidth() / 2));
    EXPECT_LT (bounds.getX(), bounds.getRight());

    processor->parameters.getParameter ("lfo1_bipolar")->setValueNotifyingHost (0.0f);
    lfo.queryPolarity();
    EXPECT_FALSE (lfo.isBipolarNow());
}

TEST_F (ModSrcStripInEditor, ScreenButtonOpensTheBottomArea)
{
    auto* main = editor->getMainPanel();
    ASSERT_FALSE (main->isBottomModPanelShown());
    strip().findTile ("SAH")->screenButton.triggerClick();
    torvin_test::deliverPending();
    EXPECT_TRUE (main->isBottomModPanelShown());
    EXPECT_EQ (main->bottomModPanel().currentTab, 1);
    EXPECT_TRUE (main->bottomModPanel().sahPage.isVisible());

    // The bottom area is already open now, so this click has to change the tab and hide the S&H
    // page.
    strip().findTile ("LFO2")->screenButton.triggerClick();
    torvin_test::deliverPending();
    EXPECT_EQ (main->bottomModPanel().currentTab, 0);
    EXPECT_FALSE (main->bottomModPanel().sahPage.isVisible());
}
} // namespace
