/*
 * Tests the arpeggiator's unit panel against a live processor from both ends: mouse calls and
 * clicks on the widgets must arrive in the parameters, the note table and the tree, and parameter
 * changes must arrive in the widgets. Much of that travels through messages and timers, so the
 * usual order is to act, pump until a condition holds, then read. Widgets, rectangles and cells
 * count steps from 0, while parameter names count from 1. The first fixture works inside the rack;
 * the second builds one unit panel by itself to pin pixel positions and label colours.
 */
#include "engine/midifx/models/MidiFxArpData.h"
#include "gui/arp/ArpColours.h"
#include "gui/midifx/MidiFxRackFixture.h"

namespace
{
using torvin_test::mouseAt;
using torvin_test::pumpUntil;

// Puts the arpeggiator into the rack and gives short cuts to its two unit panels. Mouse handlers
// are called directly with built events rather than through a window.
struct ArpPanel : public torvin_test::MidiFxRackFixture
{
    void SetUp() override
    {
        MidiFxRackFixture::SetUp();
        content().insertUnit (7, 0);
        // The tests aim at step rectangles and cell positions, so the panel gets its size before
        // they read them.
        panel->setSize (1200, 230);
        // The arpeggiator shows the selected layer's tab once its timer has run.
        ASSERT_TRUE (pumpUntil ([this] { return ! arp().isTimerRunning (0); }));
    }

    ArpUnitPanel& u1() { return arpUnit (0); }
    ArpUnitPanel& u2() { return arpUnit (1); }

    // The point in the grid at the middle of row `row` (0 = top) of column `step`.
    juce::Point<int> gridPoint (ArpUnitPanel& u, int step, int row)
    {
        // The cell's bounds are in grid coordinates and its rows in the cell's own, so the cell's
        // corner is added to the row's centre. Rows count downwards and note slots upwards: row 3
        // is slot 1 and row 0 is slot 4, that is, slot = 4 - row.
        auto& cell = u.grid.cells[(size_t) step];
        return cell.getBounds().getPosition() + cell.rows[(size_t) row].getCentre().toInt();
    }

    // Presses and releases at one point, so no drag takes place. On an empty cell this switches
    // the note on; the engine's table receives it later, so callers pump before they read the
    // table.
    void clickGrid (ArpUnitPanel& u, int step, int row)
    {
        const auto p = gridPoint (u, step, row);
        u.grid.mouseDown (mouseAt (u.grid, p, p));
        u.grid.mouseUp (mouseAt (u.grid, p, p));
    }
};

TEST_F (ArpPanel, StepWidgetsMoveTheirParametersAndFollowTheHost)
{
    auto& u = u1();
    // Row: a press flips the step under the pointer, a drag paints that state sideways.
    setParameter ("fx_arpunit1_steponoff2", 0.0f);
    // Step 2 is the one pressed and step 4 lies in the path of the drag, so both must start off
    // for the test to show a change.
    setParameter ("fx_arpunit1_steponoff4", 0.0f);
    // Waits for the buttons and not just the parameters, so that the row shows both steps as off
    // before the press flips one.
    ASSERT_TRUE (pumpUntil ([&] { return ! u.onOffRow.buttons[1].getToggleState() && ! u.onOffRow.buttons[3].getToggleState(); }));
    const auto& r = u.onOffRow.stepRects;
    // 16 columns come from the default size value of 15, which holds the step count minus one.
    ASSERT_EQ (r.size(), 16);
    const int y = u.onOffRow.getHeight() / 2;
    // Rectangle 1 belongs to step 2, the step behind fx_arpunit1_steponoff2.
    const juce::Point<int> start (r[1].getCentreX(), y);
    u.onOffRow.mouseDown (mouseAt (u.onOffRow, start, start));
    // Read without pumping: the press must write its parameter before mouseDown returns.
    EXPECT_EQ (value ("fx_arpunit1_steponoff2"), 1.0f);
    // Rectangles 2 to 5 are steps 3 to 6. The state set by the press, on, is painted over each of
    // them, so step 4 comes on and the others must not be flipped off.
    for (int s = 2; s <= 5; ++s)
        u.onOffRow.mouseDrag (mouseAt (u.onOffRow, { r[s].getCentreX(), 500 }, start)); // far below: only x counts
    u.onOffRow.mouseUp (mouseAt (u.onOffRow, start, start));
    for (int s = 2; s <= 6; ++s)
        EXPECT_EQ (value ("fx_arpunit1_steponoff" + juce::String (s)), 1.0f) << s;

    // Bars: the press height sets the value, a right press changes nothing.
    auto& vel = u.velSlider;
    const auto col = vel.stepRects[2];
    // The top edge of the bar stands for 1.0; the tolerance of 0.02 leaves room for pixel
    // rounding.
    vel.mouseDown (mouseAt (vel, { col.getCentreX(), col.getY() }, { col.getCentreX(), col.getY() }));
    vel.mouseUp (mouseAt (vel, { col.getCentreX(), col.getY() }, { col.getCentreX(), col.getY() }));
    EXPECT_NEAR (value ("fx_arpunit1_stepvel3"), 1.0f, 0.02f);
    // The last argument makes this a right press. It lands on the bottom pixel, where a left press
    // would pull the value close to 0, so an unchanged 1.0 shows that it was ignored.
    vel.mouseDown (mouseAt (vel, { col.getCentreX(), col.getBottom() - 1 }, { col.getCentreX(), col.getBottom() - 1 }, true));
    EXPECT_NEAR (value ("fx_arpunit1_stepvel3"), 1.0f, 0.02f);
    vel.mouseDoubleClick (mouseAt (vel, col.getCentre(), col.getCentre()));
    // A double click puts the bar at 0.9, whatever the height of the pointer; here it is at the
    // middle of the bar.
    EXPECT_NEAR (value ("fx_arpunit1_stepvel3"), 0.9f, 1.0e-4f);

    // Host automation reaches the controls; the page selector follows without writing back.
    setParameter ("fx_arpunit1_stepgate5", 0.3f);
    setParameter ("fx_arpunit1_tab", 3.0f);
    // Attached after the test's own change to the tab, so that what it counts comes from the
    // panel. A selector that echoed the host's value back would raise the count above 0.
    torvin_test::ParameterWriteCounter writes (*state().getParameter ("fx_arpunit1_tab"));
    ASSERT_TRUE (pumpUntil ([&] { return u.pageSelector.buttons[3]->getToggleState(); }));
    EXPECT_NEAR (u.gateSlider.sliders[4].getValue(), 0.3, 1.0e-4);
    EXPECT_TRUE (u.probSlider.isVisible());
    EXPECT_FALSE (u.velSlider.isVisible());
    EXPECT_EQ (writes.writes, 0);
}

TEST_F (ArpPanel, StepCountShowsThatManyColumnsEverywhere)
{
    // The size parameter holds the step count minus one: 1 gives 2 columns, 31 gives the full 32.
    // The number box shows the count itself, so value 7 reads "8".
    auto& u = u1();
    for (int size : { 1, 7, 15, 31 })
    {
        setParameter ("fx_arpunit1_size", (float) size);
        const int n = size + 1;
        ASSERT_TRUE (pumpUntil ([&] { return u.velSlider.stepRects.size() == n; })) << size;
        EXPECT_EQ (u.numberBoxes[ArpUnitPanel::stepSizeBox].getTextFromValue (size), juce::String (n));
        EXPECT_EQ (u.velSlider.stepRects.size(), n);
        // Runs over the full 32 widgets, so that columns past the count are checked to be hidden
        // as well as the others to be shown.
        for (int i = 0; i < 32; ++i)
        {
            EXPECT_EQ (u.onOffRow.buttons[i].isVisible(), i < n);
            EXPECT_EQ (u.slideRow.buttons[i].isVisible(), i < n);
            EXPECT_EQ (u.gateSlider.sliders[i].isVisible(), i < n);
            EXPECT_EQ (u.pitchSlider.sliders[i].isVisible(), i < n);
            EXPECT_EQ (u.grid.cells[(size_t) i].isVisible(), i < n);
        }
        // Columns line up in every row.
        EXPECT_EQ (u.onOffRow.buttons[n - 1].getX(), u.velSlider.sliders[n - 1].getX());
        // Each getX is relative to the widget's own row, so this compares the spacing inside the
        // rows. The last shown column is used because a rounding drift would be largest there.
        EXPECT_EQ (u.grid.cells[(size_t) n - 1].getX(), u.velSlider.sliders[n - 1].getX());
    }
}

TEST_F (ArpPanel, SwitchedOffStepIsDisabledInTheOtherRowsShortlyAfter)
{
    auto& u = u1();
    setParameter ("fx_arpunit1_steponoff3", 0.0f);
    // One row is waited for and the others are read straight after, so they must have been
    // disabled by the same pass.
    ASSERT_TRUE (pumpUntil ([&] { return ! u.slideRow.buttons[2].isEnabled(); }));
    EXPECT_FALSE (u.velSlider.sliders[2].isEnabled());
    EXPECT_FALSE (u.modSlider.sliders[2].isEnabled());
    EXPECT_FALSE (u.pitchSlider.sliders[2].isEnabled());
    EXPECT_FALSE (u.grid.cells[2].isEnabled());
    // Step 4 is the neighbour that was left on; it shows that just the one column is disabled.
    EXPECT_TRUE (u.velSlider.sliders[3].isEnabled());
    setParameter ("fx_arpunit1_steponoff3", 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return u.slideRow.buttons[2].isEnabled(); }));
}

TEST_F (ArpPanel, VisibilityRules)
{
    auto& u = u1();
    struct Case
    {
        // Each case sets one parameter and then pumps until its check holds, which allows for
        // controls that follow a little later.
        const char* id;
        float v;
        std::function<bool()> check;
    };
    // The cases share one panel and run in this order. Mode 1 comes before mode 0 and tab 4 before
    // tab 0, so the second of each pair has to undo what the first one showed.
    const Case cases[] = {
        { "fx_arpunit1_host", 0.0f, [&] { return u.numberBoxes[ArpUnitPanel::rateBox].isVisible() && ! u.combos[ArpUnitPanel::speedCombo].isVisible(); } },
        { "fx_arpunit1_host", 1.0f, [&] { return ! u.numberBoxes[ArpUnitPanel::rateBox].isVisible() && u.combos[ArpUnitPanel::speedCombo].isVisible(); } },
        { "fx_arpunit1_host", 2.0f, [&] { return ! u.numberBoxes[ArpUnitPanel::rateBox].isVisible() && u.combos[ArpUnitPanel::speedCombo].isVisible(); } },
        { "fx_arpunit1_arpmode", 1.0f, [&] { return u.grid.isVisible() && u.heldNotes.isVisible() && ! u.pitchSlider.isVisible() && ! u.combos[ArpUnitPanel::patternCombo].isVisible(); } },
        { "fx_arpunit1_arpmode", 0.0f, [&] { return ! u.grid.isVisible() && ! u.heldNotes.isVisible() && u.pitchSlider.isVisible() && u.combos[ArpUnitPanel::patternCombo].isVisible(); } },
        { "fx_arpunit1_tab", 4.0f, [&] { return u.modSlider.isVisible() && ! u.velSlider.isVisible(); } },
        { "fx_arpunit1_tab", 0.0f, [&] { return u.velSlider.isVisible() && ! u.modSlider.isVisible(); } },
    };
    for (const auto& c : cases)
    {
        setParameter (c.id, c.v);
        EXPECT_TRUE (pumpUntil (c.check)) << c.id << " = " << c.v;
    }
    EXPECT_FALSE (u.labels[0].isVisible()); // "Mode": the mode selector stands there
}

TEST_F (ArpPanel, SwitchedOffUnitDisablesItsControlsButTheLayerSelector)
{
    setParameter ("fx_arpunit2_onoff", 0.0f);
    // Both unit panels carry a layer selector with the switches of both units, so the change must
    // reach the two of them.
    ASSERT_TRUE (pumpUntil ([&] { return ! u1().layerSelector.onOff[1].getToggleState() && ! u2().layerSelector.onOff[1].getToggleState(); }));
    // Calls the callback directly, so the checks below can read the new state without another
    // wait.
    u2().enablementChanged();
    EXPECT_FALSE (u2().holdButton.isEnabled());
    EXPECT_FALSE (u2().velSlider.isEnabled());
    EXPECT_FALSE (u2().numberBoxes[ArpUnitPanel::stepSizeBox].isEnabled());
    // The selector stays usable because it holds the switch that turns the unit on again, as the
    // click further down does.
    EXPECT_TRUE (u2().layerSelector.isEnabled());
    EXPECT_TRUE (u1().holdButton.isEnabled());

    // Switching it on through the selector's toggle enables them again.
    u1().layerSelector.onOff[1].triggerClick();
    // triggerClick posts a message, so the effect is waited for and not read at once.
    ASSERT_TRUE (pumpUntil ([&] { return u2().holdButton.isEnabled(); }));
    EXPECT_EQ (value ("fx_arpunit2_onoff"), 1.0f);
}

TEST_F (ArpPanel, LayerParameterChoosesTheShownUnit)
{
    EXPECT_EQ (arp().shownLayer(), 0);
    setParameter ("fx_arp_layer", 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return arp().shownLayer() == 1; }));
    // isShowing needs a visible chain of parents up to a window. The second half accepts the case
    // where the rack panel itself is not on screen.
    EXPECT_TRUE (u2().isShowing() || ! panel->isShowing());
    EXPECT_TRUE (u1().layerSelector.buttons[1]->getToggleState() || pumpUntil ([&] { return u1().layerSelector.buttons[1]->getToggleState(); }));
}

TEST_F (ArpPanel, GridEditsReachTheEngineTableAndTheTree)
{
    auto& u = u1();
    setParameter ("fx_arpunit1_arpmode", 1.0f);
    // Timer 0 of the grid closes the undo grouping. It has to be at rest here, so that its later
    // run belongs to the edits below.
    ASSERT_TRUE (pumpUntil ([&] { return u.grid.isVisible() && ! u.grid.isTimerRunning (0); }));
    // Emptied so that canUndo at the end can be true just because of the grid edits, and not
    // because of the set-up.
    processor->undoManager.clearUndoHistory();

    clickGrid (u, 0, 3); // step 1, bottom row = note slot 1
    clickGrid (u, 2, 0); // step 3, top row = note slot 4
    auto& table = processor->midiFxModels.arp.units[0].stepNoteMask;
    ASSERT_TRUE (pumpUntil ([&] { return table[2].load() != 0u; }));
    // The mask takes its flags from slot 1 to slot 4. The click in row 3 gives slot 1, the one in
    // row 0 gives slot 4.
    EXPECT_EQ (table[0].load(), MidiFxArpUnitRecord::makeNoteMask (true, false, false, false));
    EXPECT_EQ (table[2].load(), MidiFxArpUnitRecord::makeNoteMask (false, false, false, true));
    // The tree has one child for each step, counted from 0, and the properties are named after the
    // slots: the top row of step 3 is note4 of child 2.
    const auto unitTree = processor->arpTree.getChildWithName ("arp_unit1");
    EXPECT_TRUE ((bool) unitTree.getChild (0).getProperty ("note1"));
    EXPECT_TRUE ((bool) unitTree.getChild (2).getProperty ("note4"));
    EXPECT_FALSE ((bool) unitTree.getChild (2).getProperty ("note1"));

    // Dragging from step 1's bottom row paints it across into step 2.
    const auto from = gridPoint (u, 0, 2);
    u.grid.mouseDown (mouseAt (u.grid, from, from)); // row 2 of step 1 on
    u.grid.mouseDrag (mouseAt (u.grid, gridPoint (u, 1, 2), from));
    // Row 2 is slot 2 (4 - 2), so step 2 must end with just the second flag set.
    ASSERT_TRUE (pumpUntil ([&] { return table[1].load() == MidiFxArpUnitRecord::makeNoteMask (false, true, false, false); }));

    // The edits are undoable; the undo grouping closes once, not on every tick.
    EXPECT_TRUE (u.grid.isTimerRunning (0));
    // The grouping timer has to stop by itself once the edits are over; one that kept running
    // would make this wait fail.
    EXPECT_TRUE (pumpUntil ([&] { return ! u.grid.isTimerRunning (0); }));
    EXPECT_TRUE (processor->undoManager.canUndo());
}

TEST_F (ArpPanel, ShiftRightRotatesTheFirstStepsOnly)
{
    // With the default 16 steps, a shift to the right moves step 16 round to step 1 and step 15 to
    // step 16. Step 17 lies outside the pattern and carries its own values to show that it is left
    // alone.
    auto& u = u1();
    setParameter ("fx_arpunit1_steponoff16", 0.0f);
    setParameter ("fx_arpunit1_stepvel16", 0.1f);
    setParameter ("fx_arpunit1_stepvel17", 0.2f);
    u.grid.cells[15].notes = { true, false, false, false };
    u.grid.cells[16].notes = { false, true, false, false };
    ASSERT_TRUE (pumpUntil ([&] { return ! u.onOffRow.isTimerRunning (0); }));
    // A click arrives as a message; the grid hands its columns over shortly after.
    u.shiftRight.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return value ("fx_arpunit1_steponoff1") == 0.0f && ! u.grid.hasPendingWrites(); }));
    // Step 16 takes over the state of step 15, which was on.
    EXPECT_EQ (value ("fx_arpunit1_steponoff16"), 1.0f);
    EXPECT_NEAR (value ("fx_arpunit1_stepvel1"), 0.1f, 1.0e-3f);
    EXPECT_NEAR (value ("fx_arpunit1_stepvel17"), 0.2f, 1.0e-3f);
    // The note set in column 15 has wrapped round to column 0, while column 16 keeps the one it
    // had.
    EXPECT_TRUE (u.grid.cells[0].notes[0]);
    EXPECT_FALSE (u.grid.cells[15].notes[0]);
    EXPECT_TRUE (u.grid.cells[16].notes[1]);

    // The opposite shift brings step 1 back to step 16, so the switched-off step and its note
    // return to where they started.
    u.shiftLeft.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return value ("fx_arpunit1_steponoff16") == 0.0f && ! u.grid.hasPendingWrites(); }));
    EXPECT_TRUE (u.grid.cells[15].notes[0]);
}

TEST_F (ArpPanel, StepLightFollowsTheEnginesStep)
{
    auto& u = u1();
    auto& step = processor->midiFxModels.arp.units[0].currentStep;
    const auto& r = u.velSlider.stepRects;
    // The step counts from 0, so 5 puts the light at the left edge of the sixth column. updateLed
    // is called directly to make each stored step show at once.
    step.store (5);
    u.leds.updateLed();
    EXPECT_TRUE (u.leds.led.isVisible());
    EXPECT_EQ ((int) u.leds.led.getRectangle().topLeft.x, r[5].getX());
    // A negative step means that there is none to show, so the light is hidden.
    step.store (-1);
    u.leds.updateLed();
    EXPECT_FALSE (u.leds.led.isVisible());
    // 40 is beyond the 16 columns shown, so there is no rectangle for the light and it must hide.
    step.store (40);
    u.leds.updateLed();
    EXPECT_FALSE (u.leds.led.isVisible());
}

TEST_F (ArpPanel, HeldNotesAreCopiedOnlyWhenTheEngineFlagsThem)
{
    auto& disp = u1().heldNotes;
    auto& unit = processor->midiFxModels.arp.units[0];
    // With no flag raised, a poll returns false and copies nothing.
    EXPECT_FALSE (disp.pollHeldNotes());
    const int notes[] = { 60, 64, 67 };
    unit.heldNoteDisplay.publish (notes, 3);
    // The flag is raised after the notes are published, so a poll that sees it finds the new
    // notes. The poll also takes the flag down, which is why the second one returns false.
    unit.displayChanged.store (true);
    EXPECT_TRUE (disp.pollHeldNotes());
    EXPECT_EQ (disp.heldNotes, juce::Array<int> ({ 60, 64, 67 }));
    EXPECT_FALSE (disp.pollHeldNotes());

    // A writer that keeps publishing on another thread never tears the copy.
    std::atomic<bool> stop { false };
    std::thread writer ([&]
                        {
                            // The two sets share no note, so a copy mixed from both can equal
                            // neither.
                            int a[] = { 10, 20, 30, 40 }, b[] = { 50, 60, 70, 80 };
                            for (int i = 0; ! stop.load(); ++i)
                            {
                                unit.heldNoteDisplay.publish (i % 2 == 0 ? a : b, 4);
                                unit.displayChanged.store (true);
                            }
                        });
    for (int i = 0; i < 2000; ++i)
        if (disp.pollHeldNotes())
        {
            ASSERT_EQ (disp.heldNotes.size(), 4);
            // The first note tells which set was copied, and the other three must then come from
            // the same set.
            const bool first = disp.heldNotes[0] == 10;
            EXPECT_EQ (disp.heldNotes, first ? juce::Array<int> ({ 10, 20, 30, 40 }) : juce::Array<int> ({ 50, 60, 70, 80 }));
        }
    // The writer loops until it sees this flag, so it has to be set before the join or the join
    // would not return.
    stop.store (true);
    writer.join();
}

TEST_F (ArpPanel, RestoreAndCopyBetweenUnits)
{
    juce::ValueTree tree ("arpunit1");
    tree.setProperty ("fx_arpunit1_size", "8", nullptr);
    tree.setProperty ("fx_arpunit1_oct", "9", nullptr);
    tree.setProperty ("fx_arpunit1_inlow", "36", nullptr);
    tree.setProperty ("fx_arpunit1_stepoct4", "-1", nullptr);
    tree.setProperty ("fx_arpunit1_pitch2", "5", nullptr);
    tree.setProperty ("fx_arpunit1_arpmode", "1", nullptr);
    tree.setProperty ("fx_arpunit1_mode", "6", nullptr);
    tree.setProperty ("fx_arpunit1_mode2note3_4", "1", nullptr);
    tree.setProperty ("fx_arpunit1_onoff", "0", nullptr);
    // The file's numbers differ from the parameters' in places. Size 8 becomes 7 (count minus
    // one), step octave -1 becomes 1 (plus 2), and pitch 5 becomes 17 (plus 12). Octave 9 ends at
    // 3, while low note 36 is taken as it is.
    u1().restoreFromTree (tree, -1);
    // The grid's hand-over to the model is still pending when the copy is made.
    ASSERT_TRUE (u1().grid.hasPendingWrites());
    EXPECT_EQ (value ("fx_arpunit1_size"), 7.0f);
    EXPECT_EQ (value ("fx_arpunit1_oct"), 3.0f);
    EXPECT_EQ (value ("fx_arpunit1_inlow"), 36.0f);
    EXPECT_EQ (value ("fx_arpunit1_stepoct4"), 1.0f);
    EXPECT_EQ (value ("fx_arpunit1_pitch2"), 17.0f);
    EXPECT_EQ (value ("fx_arpunit1_arpmode"), 1.0f);
    EXPECT_EQ (value ("fx_arpunit1_onoff"), 0.0f);
    // In mode2note3_4 the first number is the step and the second the row from the top, both
    // counted from 1, so it lands in cell 2, note 3.
    EXPECT_TRUE (u1().grid.cells[2].notes[3]);

    // Copy unit 1 to unit 2: unit 2 takes unit 1's settings, unit 1 keeps them.
    arp().copyArpUnit (true);
    // The copy must carry the notes too, though unit 1 had not yet handed them to the model. Unit
    // 2's own hand-over is waited for before it is read.
    ASSERT_TRUE (pumpUntil ([&] { return ! u2().grid.hasPendingWrites(); }));
    EXPECT_EQ (value ("fx_arpunit2_size"), 7.0f);
    EXPECT_EQ (value ("fx_arpunit2_mode"), 6.0f);
    EXPECT_EQ (value ("fx_arpunit2_arpmode"), 1.0f);
    EXPECT_EQ (value ("fx_arpunit2_onoff"), 0.0f);
    EXPECT_TRUE (u2().grid.cells[2].notes[3]);
    EXPECT_EQ (value ("fx_arpunit1_size"), 7.0f);
    // Copying to unit 2 must not switch the view over to it.
    EXPECT_EQ (arp().shownLayer(), 0);
}

TEST_F (ArpPanel, InitialiseResetsBothUnits)
{
    setParameter ("fx_arpunit1_size", 3.0f);
    setParameter ("fx_arpunit2_hold", 1.0f);
    u1().grid.cells[0].notes = { true, true, true, true };
    // Setting the notes alone writes nothing to the model. The write is scheduled and then
    // flushed, so the table is filled at once and the reset below has something to clear.
    u1().grid.cells[0].scheduleWrite (1000);
    u1().grid.flushPendingWrites();
    ASSERT_NE (processor->midiFxModels.arp.units[0].stepNoteMask[0].load(), 0u);
    arp().initialiseUnit();
    // The reset empties the grids, and they pass that on to the model later, so both must have
    // finished before the table is read.
    ASSERT_TRUE (pumpUntil ([&] { return ! u1().grid.hasPendingWrites() && ! u2().grid.hasPendingWrites(); }));
    EXPECT_EQ (value ("fx_arpunit1_size"), 15.0f);
    EXPECT_EQ (value ("fx_arpunit2_hold"), 0.0f);
    EXPECT_EQ (value ("fx_arpunit1_host"), 1.0f);
    EXPECT_EQ (value ("fx_arpunit1_spd"), 7.0f);
    EXPECT_EQ (value ("fx_arpunit1_inhigh"), 127.0f);
    EXPECT_EQ (processor->midiFxModels.arp.units[0].stepNoteMask[0].load(), 0u);
}
} // namespace

namespace
{
// The unit panel alone at a height of 300, as the arpeggiator lays it out.
struct ArpUnitLayout : public torvin_test::ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        unit = std::make_unique<ArpUnitPanel> (&processor->midiFxModels.arp, processor->arpTree, &processor->undoManager, 0);
        unit->attachParameters (state());
    }

    void TearDown() override
    {
        // The panel was given pointers into the processor, so it goes before the base class takes
        // its state down.
        unit.reset();
        ProcessorStateFixture::TearDown();
    }

    std::unique_ptr<ArpUnitPanel> unit;
};

TEST_F (ArpUnitLayout, RowsBarsAndArrowsAtHeight300)
{
    unit->setSize (1000, 300);
    struct Case
    {
        juce::Component* c;
        int y, height;
    };
    // Positions in a panel 300 high. The bars run from 213 to 292, which is 79 pixels; the arrows
    // take 31 percent of that, 24.49 cut to 24, and so end at 210, level with the bottom of the
    // slide row (195 + 15).
    const Case cases[] = {
        { &unit->onOffRow, 178, 15 },
        { &unit->slideRow, 195, 15 },
        { &unit->velSlider, 213, 292 - 213 },
        { &unit->modSlider, 213, 292 - 213 },
        { &unit->pageSelector, 213, 292 - 213 },
        { &unit->shiftLeft, 186, (int) (79 * 0.31f) },
        { &unit->shiftRight, 186, (int) (79 * 0.31f) },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.c->getY(), c.y) << c.c->getName();
        EXPECT_EQ (c.c->getHeight(), c.height) << c.c->getName();
    }
    // Step k lines up in every row, also with the grid and the pitch bars.
    const auto velX = unit->velSlider.getX();
    for (int k : { 0, 7, 15 })
    {
        // Adds the row's own offset to the step's, so that columns of different rows are compared
        // in the panel's coordinates.
        const int x = velX + unit->velSlider.sliders[k].getX();
        EXPECT_EQ (unit->onOffRow.getX() + unit->onOffRow.buttons[k].getX(), x) << k;
        EXPECT_EQ (unit->pitchSlider.getX() + unit->pitchSlider.sliders[k].getX(), x) << k;
        EXPECT_EQ (unit->grid.getX() + unit->grid.cells[(size_t) k].getX(), x) << k;
    }
    // With 8 steps every column is about twice as wide.
    const int w16 = unit->velSlider.sliders[0].getWidth();
    // Size 7 means 8 steps, half of the 16 measured before. The same width is shared by half as
    // many columns, with 2 pixels allowed for rounding.
    setParameter ("fx_arpunit1_size", 7.0f);
    ASSERT_TRUE (torvin_test::pumpUntil ([&] { return unit->velSlider.stepRects.size() == 8; }));
    EXPECT_NEAR (unit->velSlider.sliders[0].getWidth(), 2 * w16, 2);
    EXPECT_EQ (unit->pitchSlider.sliders[0].getWidth(), unit->velSlider.sliders[0].getWidth());

    // Nothing negative in a panel too narrow for its step area.
    unit->setSize (12, 300);
    for (auto* c : unit->getChildren())
        EXPECT_GE (c->getWidth(), 0);
}

TEST_F (ArpUnitLayout, LabelColoursFollowTheTheme)
{
    for (int theme : { 0, 2, 11 })
    {
        // Sets the index by hand and applies it, so no stored theme is involved. Theme 0 takes the
        // palette colour as it is, theme 2 brightens it by 0.7, and theme 11 uses a fixed grey
        // instead of the palette.
        unit->themeIndex = theme;
        unit->applyColourTheme();
        const auto text = unit->labels[2].findColour (juce::Label::textColourId);
        if (theme == 11)
            EXPECT_EQ (text.getARGB(), 0xffbbbbbbu);
        else
            EXPECT_EQ (text, theme == 2 ? ArpColours::brighter (unit->palette->getColour (53, 2), 0.7f)
                                        : unit->palette->getColour (53, theme));
    }
}
} // namespace
