/*
 * Covers the content panel that holds the rack's units: parsing the order text, inserting,
 * removing, swapping and minimising units, the row layout, the insert menu and the unit factory.
 * The order text in midiFxTree is the lasting record; edits write it, and rebuildFromStoredOrder
 * or a new panel makes the units from it. Most calls name a unit by its kind, 0 to 7, and not by
 * its place in the row. One test follows a swap into the audio engine, which has to take over the
 * same order.
 */
#include "gui/midifx/MidiFxRackFixture.h"
#include "gui/midifx/VxMidiFx_UnitPanelFactory.h"
#include "gui/midifxunits/VxMidiFX_UnitPanel.h"

namespace
{
using torvin_test::MidiFxRackFixture;
using MidiFxRack = MidiFxRackFixture;

TEST (MidiFxOrderText, TokensNameEachKindAtMostOnce)
{
    struct Case
    {
        const char* text;
        std::vector<std::pair<int, bool>> units;
    };
    // A token divided by ten, less one, is the kind, and the remainder tells whether the unit is
    // minimised: 81 gives kind 7 minimised. 90 and above name no unit and are dropped. Tokens
    // below 10 fall back to kind 0, so 5 is kind 0 minimised and -15 is kind 0 open. The first
    // mention of a kind wins, so 80 81 leaves kind 7 open. The first seven characters are skipped
    // whatever they are, as the row of X shows.
    const Case cases[] = {
        { "MIDIFX:", {} },
        { "", {} },
        { "MIDIFX:10", { { 0, false } } },
        { "MIDIFX:21", { { 1, true } } },
        { "MIDIFX:81 10", { { 7, true }, { 0, false } } },
        { "MIDIFX:90 21", { { 1, true } } },
        { "MIDIFX:100 250", {} },
        { "MIDIFX:5", { { 0, true } } },
        { "MIDIFX:-15", { { 0, false } } },
        { "MIDIFX:0", { { 0, false } } },
        { "MIDIFX:10  20", { { 0, false }, { 1, false } } },   // the empty token names the octave again
        { "MIDIFX:80 81 30 80", { { 7, false }, { 2, false } } },
        { "XXXXXXX40\t50\r\n60", { { 3, false }, { 4, false }, { 0, false }, { 5, false } } },   // CR LF: two separators
        { "MIDIFX:99999999999 abc", { { 0, false } } },
    };
    for (const auto& c : cases)
    {
        const auto parsed = VxMidiFX_RackContentPanel::parseOrderTokens (c.text);
        std::vector<std::pair<int, bool>> got (parsed.begin(), parsed.end());
        EXPECT_EQ (got, c.units) << c.text;
    }
}

TEST_F (MidiFxRack, FreshStateOpensEmptyWithOneSlotAndClearsTheDefaultText)
{
    EXPECT_EQ (content().plugged.size(), 0);
    // There is one slot more than there are units, so an empty rack still has a place to insert
    // into.
    EXPECT_EQ (content().slots.size(), 1);
    EXPECT_TRUE (processor->midiFxTree.hasProperty ("midifx_order"));
    EXPECT_EQ (storedOrder(), "");
}

TEST_F (MidiFxRack, UnitPanelsAreMadeWhenFirstNeededAndTheScalerKeepsItsStoredTitle)
{
    // findMadeUnit only looks and does not create, so it can show that no panel has been made yet.
    for (int kind = 0; kind < VxMidiFX_RackContentPanel::numKinds; ++kind)
        EXPECT_EQ (content().findMadeUnit (kind), nullptr) << kind;

    // Without its panel the scaler's stored title stays as it is.
    processor->midiFxTree.setProperty ("midifx_scalelabel", "Dorian", nullptr);
    content().storeUnitOrder();
    EXPECT_EQ (processor->midiFxTree.getProperty ("midifx_scalelabel").toString(), "Dorian");

    content().insertUnit (3, 0);
    ASSERT_NE (content().findMadeUnit (3), nullptr);
    EXPECT_EQ (content().findMadeUnit (3)->titleLabel.getText(), "Dorian");
    // Inserting kind 3 must not make the panels of other kinds along with it.
    EXPECT_EQ (content().findMadeUnit (4), nullptr);
}

TEST_F (MidiFxRack, InsertRemoveSwapAndMinimiseWriteTheChainOrder)
{
    content().insertUnit (7, 0);
    // Inserting at 0 pushes kind 7 to second place.
    content().insertUnit (0, 0);
    EXPECT_EQ (storedOrder(), "MIDIFX:10 80");
    EXPECT_EQ (content().slots.size(), 3);

    content().getUnit (7)->minimiseButton.setToggleState (true, juce::dontSendNotification);
    content().storeUnitOrder();
    EXPECT_EQ (storedOrder(), "MIDIFX:10 81");

    content().insertUnit (3, 5); // beyond the end appends
    EXPECT_EQ (storedOrder(), "MIDIFX:10 81 40");
    content().insertUnit (3, 0); // already plugged: nothing
    content().insertUnit (8, 0); // no such unit
    EXPECT_EQ (storedOrder(), "MIDIFX:10 81 40");

    // The arguments are kinds, not positions: kind 3 stands at index 2 of a row of three.
    content().swapUnits (0, 3); // first and third change places, the middle stays
    EXPECT_EQ (storedOrder(), "MIDIFX:40 81 10");

    content().removeUnit (7);
    EXPECT_EQ (storedOrder(), "MIDIFX:40 10");
    // Removing a unit also opens it again, so a later insert does not bring it back minimised.
    EXPECT_FALSE (content().getUnit (7)->minimiseButton.getToggleState());

    content().removeUnit (0);
    content().removeUnit (3);
    EXPECT_EQ (storedOrder(), "");
    EXPECT_EQ (content().slots.size(), 1);
}

TEST_F (MidiFxRack, StoredOrderIsRewrittenInTheWritersForm)
{
    // 90 names no unit and the second 21 is a repeat, so 21 and 80 remain, and the tree must be
    // rewritten to match.
    processor->midiFxTree.setProperty ("midifx_order", "MIDIFX:90 21 21 80", nullptr);
    content().rebuildFromStoredOrder();
    EXPECT_EQ (content().pluggedKinds(), juce::Array<int> ({ 1, 7 }));
    EXPECT_TRUE (content().getUnit (1)->minimiseButton.getToggleState());
    EXPECT_EQ (storedOrder(), "MIDIFX:21 80");
    EXPECT_EQ (content().slots.size(), 3);
}

TEST_F (MidiFxRack, EveryOrderChangeIsOneUndoStep)
{
    // Drops the steps left over from setting up, so the undo below meets the second insert first.
    processor->undoManager.clearUndoHistory();
    content().insertUnit (7, 0);
    content().insertUnit (0, 1);
    EXPECT_EQ (storedOrder(), "MIDIFX:80 10");
    ASSERT_TRUE (processor->undoManager.undo());
    EXPECT_EQ (storedOrder(), "MIDIFX:80");
    // The undo works on the stored text; the rebuild then brings the unit panels into line with
    // it.
    content().rebuildFromStoredOrder();
    EXPECT_EQ (content().pluggedKinds(), juce::Array<int> ({ 7 }));
}

// A unit dropped on another changes places with it; the units between stay,
// and the MIDI-effect chain of the engine takes the new order.
TEST_F (MidiFxRack, DropSwapsTheTwoUnitsAndTheEngineFollows)
{
    for (int kind : { 0, 1, 2 })
        content().insertUnit (kind, kind);
    ASSERT_EQ (storedOrder(), "MIDIFX:10 20 30");

    auto* target = content().getUnit (2);
    // The drag carries the text "midifx0" and the panel of unit 0 as its source, dropped on the
    // panel of unit 2.
    const juce::DragAndDropTarget::SourceDetails details (juce::var ("midifx0"), content().getUnit (0), { 5, 5 });
    ASSERT_TRUE (target->isInterestedInDragSource (details));
    target->itemDropped (details);

    EXPECT_EQ (content().pluggedKinds(), juce::Array<int> ({ 2, 1, 0 }));
    EXPECT_EQ (storedOrder(), "MIDIFX:30 20 10");
    // The panels must have been laid out anew as well, not just reordered in the list.
    EXPECT_LT (content().getUnit (2)->getX(), content().getUnit (0)->getX());

    processor->setPlayConfigDetails (0, 2, 48000.0, 512);
    // Called directly instead of waiting for the timer, ahead of prepareToPlay and the first
    // block.
    processor->timerCallback (TorvinAudioProcessor::timerReady);
    processor->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    // Runs a block before each look at the order, so the engine has audio blocks in which to take
    // over the change.
    const auto runsInNewOrder = [&]
    {
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        return processor->midiFxHost.getCurrentOrder() == juce::Array<int> ({ 2, 1, 0 });
    };
    EXPECT_TRUE (torvin_test::pumpUntil (runsInNewOrder));
    EXPECT_EQ (processor->midiFxOrder.toString(), "MIDIFX:30 20 10");
}

TEST_F (MidiFxRack, RowLayoutAtHeight100)
{
    content().insertUnit (7, 0);
    // Rectangles alternate between slot and unit, so one unit gives three. With gaps of 3 the slot
    // covers 3 to 7, the unit 10 to 495 and the last slot 498 to 502. The returned width of 517
    // adds 15 after that and does not depend on the 1000 on offer.
    const int needed = content().layoutRow ({ 0, 0, 1000, 100 });
    const auto& r = content().getItemRects();
    ASSERT_EQ (r.size(), 3);
    EXPECT_EQ (r[0], juce::Rectangle<int> (3, 3, 4, 94));
    EXPECT_EQ (r[1], juce::Rectangle<int> (10, 5, 485, 92));
    EXPECT_EQ (r[2], juce::Rectangle<int> (498, 3, 4, 94));
    EXPECT_EQ (needed, 517);

    content().getUnit (7)->minimiseButton.setToggleState (true, juce::dontSendNotification);
    content().layoutRow ({ 0, 0, 1000, 100 });
    EXPECT_EQ (content().getItemRects()[1].getWidth(), 12);
    // A row without height must still ask for a positive width.
    EXPECT_EQ (content().layoutRow ({ 0, 0, 1000, 0 }) > 0, true);
}

TEST_F (MidiFxRack, InsertMenuEnablesOnlyUnpluggedUnits)
{
    // The rack itself is empty here, so the greyed items can only come from the flags passed in.
    std::array<bool, 8> plugged {};
    plugged[2] = plugged[7] = true;
    auto menu = content().getSlot (0)->buildInsertMenu (plugged);
    juce::PopupMenu::MenuItemIterator it (menu);
    int kind = 0;
    while (it.next())
    {
        const auto& item = it.getItem();
        EXPECT_EQ (item.itemID, 1000 + kind);
        EXPECT_EQ (item.text, VxMidiFx_UnitPanelFactory::menuTextOf (kind));
        EXPECT_EQ (item.isEnabled, ! plugged[(size_t) kind]) << item.text;
        ++kind;
    }
    EXPECT_EQ (kind, 8);

    // Item ids are 1000 plus the kind, so 1005 inserts kind 5, whose open token is 60.
    content().slots[0]->handleMenuResult (1005); // the slot is gone afterwards
    EXPECT_EQ (storedOrder(), "MIDIFX:60");
}

TEST_F (MidiFxRack, FactoryMakesAPanelOfEveryKind)
{
    VxMidiFxUnitContext context { &processor->undoManager, processor->scaleTree, processor->veloCurveTree,
                                  processor->arpTree };
    // Starts one below and ends one above the valid kinds; for both of these the factory must
    // return null.
    for (int kind = -1; kind <= 8; ++kind)
    {
        auto unit = VxMidiFx_UnitPanelFactory::create (kind, processor->midiFxModels, state(), context);
        EXPECT_EQ (unit != nullptr, kind >= 0 && kind < 8) << kind;
        // Kind 7 is checked by its own class, the other valid kinds by their type name. The last
        // branch is meant for the two kinds outside the range and fails for a panel of some other
        // class.
        if (kind == 7)
            EXPECT_NE (dynamic_cast<VxMidiFX_ArpSeq*> (unit.get()), nullptr);
        else if (auto* unitPanel = dynamic_cast<VxMidiFX_UnitPanel*> (unit.get()))
            EXPECT_EQ (unitPanel->unitStateType, VxMidiFx_UnitPanelFactory::typeNameOf (kind)) << kind;
        else
            EXPECT_EQ (unit, nullptr) << kind;
    }
    // The rack still has a panel of every kind, each with its type name and width.
    for (int kind = 0; kind < 8; ++kind)
    {
        auto* unit = content().getUnit (kind);
        ASSERT_NE (unit, nullptr);
        EXPECT_EQ (unit->unitId, kind);
        EXPECT_DOUBLE_EQ (unit->widthFactor, VxMidiFx_UnitPanelFactory::widthFactorOf (kind));
    }
}

TEST_F (MidiFxRack, ClosingTheEditorKeepsTheRack)
{
    content().insertUnit (4, 0);
    content().insertUnit (7, 1);
    // Makes a new panel over the same processor, so its units can only come from the stored state.
    makePanel();
    EXPECT_EQ (content().pluggedKinds(), juce::Array<int> ({ 4, 7 }));
}
} // namespace
