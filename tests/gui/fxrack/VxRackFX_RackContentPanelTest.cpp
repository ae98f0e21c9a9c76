/*
 * Checks the row of effect units and the main panel around it against the processor's state. The
 * rack's order lives in the fx_order text of the rack tree, where a number is the unit type times
 * ten plus a last digit for minimised. Inserting, removing, swapping and dropping change the row,
 * rewrite that text and pass the new order to the audio side, so the tests compare these with each
 * other. Unit panels are made on demand and kept, and a reopened panel rebuilds its row from the
 * stored text. The last tests cover the lock, the bypass and the scroll position.
 */
#include "gui/fxrack/RackFxFixture.h"

#include <vector>

#include "engine/fx/host/FxRackOrder.h"

namespace
{
using torvin_test::RackFxFixture;

std::vector<int> toVector (const juce::Array<int>& a)
{
    return { a.begin(), a.end() };
}

using RackContent = RackFxFixture;

TEST_F (RackContent, StoredOrderTextPlugsCheckedTypesOnce)
{
    struct Case
    {
        const char* stored;
        std::vector<int> types;
        std::vector<bool> minimised;
        const char* normalised;
    };
    // An entry splits into type and last digit: 321 is type 32 minimised, and 345 is type 34 with
    // a nonzero digit, minimised too and written back as 341. Types run from 10 to 34, so 99 (type
    // 9), -105 and 350 (type 35) drop out, as do words that are not numbers.
    const Case cases[] = {
        { "", {}, {}, "" },
        { "FxChain:", {}, {}, "" },
        { "FxChain:100 321 170", { 10, 32, 17 }, { false, true, false }, "FxChain:100 321 170" },
        { "FxChain:341", { 34 }, { true }, "FxChain:341" },
        { "FxChain:345", { 34 }, { true }, "FxChain:341" },
        { "FxChain:99 -105 350", {}, {}, "" },
        { "MIDIFX:100", {}, {}, "" },
        { "FxChain:100\t\t200\r\n330", { 10, 20, 33 }, { false, false, false }, "FxChain:100 200 330" },
        // A type named twice is plugged once, at its first place.
        { "FxChain:100 320 101 100", { 10, 32 }, { false, false }, "FxChain:100 320" },
        { "FxChain:abc 1x0 220", { 22 }, { false }, "FxChain:220" },
    };

    for (const auto& c : cases)
    {
        processor->fxRackTree.setProperty ("fx_order", c.stored, nullptr);
        content().rebuildFromStoredOrder();
        EXPECT_EQ (toVector (pluggedTypes()), c.types) << c.stored;
        for (size_t i = 0; i < c.minimised.size(); ++i)
            EXPECT_EQ (content().getUnit (c.types[i])->minimiseButton.getToggleState(), c.minimised[i]) << c.stored;
        EXPECT_EQ (storedOrder(), juce::String (c.normalised)) << c.stored;
        EXPECT_EQ (processor->fxRackOrder.getOrderText(), juce::String (c.normalised)) << c.stored;
        // One insert slot stands before each unit and one after the last, hence the extra one.
        EXPECT_EQ (content().slots.size(), (int) c.types.size() + 1) << c.stored;
    }
}

TEST_F (RackContent, InsertRemoveAndSwapChangeTheAudioOrder)
{
    content().insertUnit (10, 0);
    content().insertUnit (32, 1);
    content().insertUnit (17, 0);
    EXPECT_EQ (toVector (pluggedTypes()), (std::vector<int> { 17, 10, 32 }));
    EXPECT_EQ (storedOrder(), "FxChain:170 100 320");
    EXPECT_EQ (toVector (processor->fxRackOrder.getWantedTypes()), (std::vector<int> { 17, 10, 32 }));

    // Already plugged, or no rack type: nothing changes.
    for (int type : { 10, 9, 35, -1 })
    {
        content().insertUnit (type, 0);
        EXPECT_EQ (toVector (pluggedTypes()), (std::vector<int> { 17, 10, 32 })) << type;
    }

    // The arguments are types, not places: 17 and 32 trade the ends and 10 keeps the middle.
    content().swapUnits (17, 32);
    EXPECT_EQ (toVector (processor->fxRackOrder.getWantedTypes()), (std::vector<int> { 32, 10, 17 }));

    // A unit that is not in the rack takes no part in a swap.
    content().swapUnits (20, 10);
    content().swapUnits (10, 20);
    EXPECT_EQ (toVector (pluggedTypes()), (std::vector<int> { 32, 10, 17 }));

    content().removeUnit (10);
    content().removeUnit (25);
    EXPECT_EQ (storedOrder(), "FxChain:320 170");
    EXPECT_EQ (content().slots.size(), 3);

    content().removeAllUnits();
    EXPECT_TRUE (pluggedTypes().isEmpty());
    EXPECT_FALSE (processor->fxRackTree.getProperty ("fx_order").toString().isNotEmpty());
    EXPECT_TRUE (processor->fxRackOrder.getWantedTypes().isEmpty());
    EXPECT_EQ (content().slots.size(), 1);
}

TEST_F (RackContent, RemovedUnitComesBackSwitchedOnAndNotMinimised)
{
    content().insertUnit (18, 0);
    // This pointer is used again after removeUnit, which takes the unit out of the row but keeps
    // its panel; the reinsertion brings the same panel back with its minimise button cleared.
    auto* comb = content().getUnit (18);
    setParameter ("fx_comb_onoff", 0.0f);
    EXPECT_FALSE (comb->powerButton.getToggleState());
    comb->minimiseButton.setToggleState (true, juce::dontSendNotification);

    content().removeUnit (18);
    EXPECT_EQ (value ("fx_comb_onoff"), 1.0f);
    content().insertUnit (18, 0);
    EXPECT_FALSE (comb->minimiseButton.getToggleState());
    EXPECT_EQ (storedOrder(), "FxChain:180");
}

TEST_F (RackContent, EveryOrderChangeIsOneUndoStep)
{
    // Clears steps left from before, so the three undos below meet just the three real changes. If
    // the repeated insert had added a step, the second undo would still give 100 200.
    processor->undoManager.clearUndoHistory();
    content().insertUnit (10, 0);
    content().insertUnit (20, 1);
    content().insertUnit (20, 1); // no change, no step
    content().swapUnits (10, 20);
    EXPECT_EQ (storedOrder(), "FxChain:200 100");

    processor->undoManager.undo();
    EXPECT_EQ (storedOrder(), "FxChain:100 200");
    processor->undoManager.undo();
    EXPECT_EQ (storedOrder(), "FxChain:100");
    processor->undoManager.undo();
    EXPECT_FALSE (processor->fxRackTree.getProperty ("fx_order").toString().isNotEmpty());
}

TEST_F (RackContent, RowLayoutAtHeight200)
{
    content().insertUnit (10, 0);
    content().insertUnit (20, 1);
    content().getUnit (20)->minimiseButton.setToggleState (true, juce::dontSendNotification);
    content().getUnit (10)->widthFactor = 1.02667;

    // At height 200 the inset and gaps are 6, slots are 9 wide, and a unit is its factor times the
    // height, cut to an integer: 1.02667 x 200 = 205.3 gives 205, and minimised 0.1275 x 200 =
    // 25.5 gives 25. So x runs 6, 21, 232, 247, 278, each step adding the last width and 6. The
    // row ends at 287 and asks for 15 more.
    const int required = content().layoutRow ({ 0, 0, 1000, 200 });
    const auto& r = content().getItemRects();
    ASSERT_EQ (r.size(), 5);
    EXPECT_EQ (r[0], juce::Rectangle<int> (6, 6, 9, 188));
    EXPECT_EQ (r[1], juce::Rectangle<int> (21, 6, 205, 188));
    EXPECT_EQ (r[2], juce::Rectangle<int> (232, 6, 9, 188));
    EXPECT_EQ (r[3], juce::Rectangle<int> (247, 6, 25, 188));
    EXPECT_EQ (r[4], juce::Rectangle<int> (278, 6, 9, 188));
    EXPECT_EQ (required, 287 + 15);
    EXPECT_EQ (content().getUnit (10)->getBounds(), r[1]);
    EXPECT_EQ (content().slots[2]->getBounds(), r[4]);
}

// Dropping a dragged unit on another swaps the two; the units between them
// stay and the audio rack follows.
TEST_F (RackContent, DropSwapsTheTwoUnits)
{
    for (int type : { 10, 32, 17 })
        content().insertUnit (type, content().getNumPlugged());
    ASSERT_EQ (storedOrder(), "FxChain:100 320 170");

    auto* target = content().getUnit (17);
    auto* source = content().getUnit (10);
    // Unit 10 is given as description and as source component, and itemDropped is called directly,
    // with no mouse. Swapping leaves 17 32 10, while moving 10 behind 17 would leave 32 17 10.
    const juce::DragAndDropTarget::SourceDetails details (juce::var ("midifx10"), source, { 5, 5 });
    ASSERT_TRUE (target->isInterestedInDragSource (details));
    target->itemDropped (details);

    EXPECT_EQ (toVector (pluggedTypes()), (std::vector<int> { 17, 32, 10 }));
    EXPECT_EQ (storedOrder(), "FxChain:170 320 100");
    EXPECT_EQ (toVector (processor->fxRackOrder.getWantedTypes()), (std::vector<int> { 17, 32, 10 }));
    EXPECT_LT (content().getUnit (17)->getX(), content().getUnit (10)->getX());
}

TEST_F (RackContent, MinimiseAllAndMaximiseAllWriteTheFlags)
{
    content().insertUnit (10, 0);
    content().insertUnit (29, 1);
    panel->handleRackMenuResult (VxRackFx_MainPanel::minimiseAllItemId);
    EXPECT_EQ (storedOrder(), "FxChain:101 291");
    // Recovers the row height from a slot, whose rectangle is inset equally above and below: at
    // height 200 that is 188 + 2 x 6. The minimised width follows from this height.
    const int h = content().getItemRects()[0].getHeight() + 2 * content().getItemRects()[0].getY();
    EXPECT_EQ (content().getUnit (29)->getWidth(), (int) (h * 0.1275f));
    panel->handleRackMenuResult (VxRackFx_MainPanel::maximiseAllItemId);
    EXPECT_EQ (storedOrder(), "FxChain:100 290");
}

TEST_F (RackContent, ReopenedPanelShowsTheStoredRack)
{
    content().insertUnit (15, 0);
    content().insertUnit (27, 1);
    makePanel();
    EXPECT_EQ (toVector (pluggedTypes()), (std::vector<int> { 15, 27 }));
}

TEST_F (RackContent, UnitPanelsAreMadeWhenFirstNeededInTheRowsTheme)
{
    auto madeTypes = [this]
    {
        std::vector<int> made;
        // findMadeUnit only looks and makes nothing, so going through the whole type range does
        // not disturb what is counted.
        for (int type = content().firstType; type <= content().lastType; ++type)
            if (content().findMadeUnit (type) != nullptr)
                made.push_back (type);
        return made;
    };
    EXPECT_EQ (madeTypes(), std::vector<int> {});

    // The theme is set while no panel exists, so the reverb has to pick up index 5 when it is
    // made.
    content().themeIndex = 5;
    content().applyColourTheme();
    content().insertUnit (32, 0);
    EXPECT_EQ (madeTypes(), (std::vector<int> { 32 }));
    auto* reverb = content().findMadeUnit (32);
    EXPECT_EQ (reverb->themeIndex, 5);
    EXPECT_EQ (reverb->getParentComponent(), &content());

    // Taken out, the panel stays made for when it comes back.
    content().removeUnit (32);
    EXPECT_EQ (content().findMadeUnit (32), reverb);

    // A panel opened on a stored rack makes the plugged units only.
    content().insertUnit (15, 0);
    content().insertUnit (27, 1);
    makePanel();
    EXPECT_EQ (madeTypes(), (std::vector<int> { 15, 27 }));
}

TEST_F (RackContent, InsertSlotMenuDisablesPluggedTypesAndPlugsAtItsPlace)
{
    content().insertUnit (10, 0);
    content().insertUnit (11, 1);
    auto* first = content().getSlot (0);
    first->readPluggedTypes();
    juce::PopupMenu menu;
    first->buildInsertMenu (menu);

    juce::Array<int> enabled, disabled;
    // The iterator descends into the submenus, and ids from 10 up are unit types: the 25 types
    // from 10 to 34 less the two plugged leave 23.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID >= 10)
            (it.getItem().isEnabled ? enabled : disabled).add (it.getItem().itemID);
    EXPECT_EQ (toVector (disabled), (std::vector<int> { 10, 11 }));
    EXPECT_EQ (enabled.size(), 23);

    content().slots[2]->handleMenuResult (34);
    content().slots[0]->handleMenuResult (26);
    content().slots[0]->handleMenuResult (0); // dismissed
    EXPECT_EQ (toVector (pluggedTypes()), (std::vector<int> { 26, 10, 11, 34 }));
}
} // namespace

namespace
{
using torvin_test::RackFxFixture;
using RackMainPanel = RackFxFixture;

TEST_F (RackMainPanel, LockKeepsTheRackOnInitialiseAndBypassDisablesTheRow)
{
    content().insertUnit (10, 0);
    // Synchronous notification runs the button's handler before this call returns, so the lock is
    // already stored when the next line reads it.
    panel->lockButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ ((int) processor->fxRackTree.getProperty ("audiofx_lock"), 1);
    panel->clearRackUnlessLocked();
    EXPECT_EQ (content().getNumPlugged(), 1);

    panel->lockButton.setToggleState (false, juce::sendNotificationSync);
    panel->clearRackUnlessLocked();
    EXPECT_EQ (content().getNumPlugged(), 0);

    setParameter ("byp_audiofx", 1.0f);
    // The parameter change reaches the panel through the message queue, so it is delivered before
    // the button and the viewport are checked.
    torvin_test::deliverPending();
    EXPECT_TRUE (panel->bypassButton.getToggleState());
    EXPECT_FALSE (panel->viewport.isEnabled());
    setParameter ("byp_audiofx", 0.0f);
    torvin_test::deliverPending();
    EXPECT_TRUE (panel->viewport.isEnabled());
}

TEST_F (RackMainPanel, ScrollPositionIsStoredAndRestored)
{
    // Eleven units make the row wider than the viewport; without that there would be nothing to
    // scroll.
    for (int type = 10; type <= 20; ++type)
        content().insertUnit (type, content().getNumPlugged());
    panel->resized();
    ASSERT_GT (content().getWidth(), panel->viewport.getWidth());
    panel->viewport.setViewPosition (300, 0);
    panel->storeScrollPosition();
    const double stored = processor->fxRackTree.getProperty ("viewposfactorx");
    // The position is kept as a fraction of the row's width, not in pixels. Turning it back into
    // whole pixels on reopening may round, hence the tolerance of 1 below.
    EXPECT_NEAR (stored, 300.0 / content().getWidth(), 1.0e-9);

    // Closing the editor stores the position; the next one opens there.
    panel->viewport.setViewPosition (300, 0);
    makePanel();
    EXPECT_NEAR (panel->viewport.getViewPositionX(), 300, 1);
}
} // namespace
