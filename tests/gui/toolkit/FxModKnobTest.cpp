/*
 * Tests the small knob that assigns a modulation source and a depth to a slot, together with the
 * source names and the menu it uses. A source is counted in three ways: its index in the name
 * list, the parameter value one higher (0 means no source) and the menu id one higher again (1
 * means Clear). The fixture puts a slot and a recording owner inside a real editor and attaches
 * the slot to two filter parameters; drops, menu results and host changes are then checked on the
 * parameters, on the knob's colours and properties and on what the owner was told. Two plain tests
 * and the last one use a slot without an editor.
 */
#include <gtest/gtest.h>

#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/FxModKnob.h"
#include "gui/toolkit/ModSourceMenu.h"
#include "gui/toolkit/ModSourceNames.h"
#include "gui/toolkit/VxModSlotOwner.h"
#include "gui/support/EditorFixture.h"

namespace
{
TEST (ModSourceNames, LookupIsExactAndCaseSensitive)
{
    ModSourceNames names;
    EXPECT_EQ (names.size(), 23);
    EXPECT_EQ (names[0], "PB");
    EXPECT_EQ (names[10], "SEQMENV1");
    // The last of the 23 names. Its parameter value is 23 and its menu id 24.
    EXPECT_EQ (names.indexOf ("MACRO4"), 22);
    EXPECT_EQ (names.indexOf ("LFO2"), 8);
    EXPECT_EQ (names.indexOf ("macro4"), -1);
    EXPECT_EQ (names.indexOf ("Macro4"), -1);
    EXPECT_EQ (names.indexOf (""), -1);
}

TEST (ModSourceMenu, ClearThenSixGroupsWithIdsOfSourcePlusOne)
{
    auto menu = buildModSourceMenu();

    juce::StringArray topLevel;
    // Ids in the order the menu shows them, so the comparisons below check the order as well as
    // the numbers.
    std::map<juce::String, std::vector<int>> groups;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isTicked);
        EXPECT_FALSE (item.isSeparator);
        topLevel.add (item.text);
        if (item.subMenu != nullptr)
            for (juce::PopupMenu::MenuItemIterator sub (*item.subMenu); sub.next();)
            {
                EXPECT_FALSE (sub.getItem().isTicked);
                // The group's text is the key, so a renamed group would leave the lookups below
                // with an empty list.
                groups[item.text].push_back (sub.getItem().itemID);
            }
        else
            EXPECT_EQ (item.itemID, 1);
    }

    EXPECT_EQ (topLevel, juce::StringArray ({ "Clear", "Midi/etc", "LFO/S&H", "SEQ/MEnv", "Envelope", "Math", "Macro" }));
    // Not in ascending order: id 4 (source 3) is listed before id 3 (source 2).
    EXPECT_EQ (groups["Midi/etc"], (std::vector<int> { 2, 4, 3, 5, 6, 7, 8 }));
    EXPECT_EQ (groups["LFO/S&H"], (std::vector<int> { 9, 10, 11 }));
    EXPECT_EQ (groups["Macro"], (std::vector<int> { 21, 22, 23, 24 }));
}

TEST (FxModKnob, AmountTextFollowsTheSCurveInWholePercent)
{
    FxModKnob slot;
    EXPECT_EQ (slot.amountText (1.0), "+100 %");
    EXPECT_EQ (slot.amountText (0.5), "+40 %");
    // Not the mirror of the positive half, which reads 40: the same depth differs by one percent
    // between the signs.
    EXPECT_EQ (slot.amountText (-0.5), "-41 %");
    EXPECT_EQ (slot.amountText (-1.0), "-100 %");
    EXPECT_EQ (slot.amountText (0.0), "0 %");
    // Only an exact zero goes without a sign; a tiny positive depth keeps its plus although it
    // shows as 0.
    EXPECT_EQ (slot.amountText (0.001), "+0 %");
}

TEST (FxModKnob, AmountKnobDetentSitsAtHalfPositiveDepth)
{
    FxModKnob slot;
    const auto mode = juce::Slider::absoluteDrag;
    // The detent pulls in values less than 0.005 away from 0.5: 0.5049 snaps, while 0.505 is left
    // as it is. Zero has no detent of its own to test, it just stays zero.
    EXPECT_DOUBLE_EQ (slot.amountKnob.snapValue (0.5049, mode), 0.5);
    EXPECT_DOUBLE_EQ (slot.amountKnob.snapValue (0.4951, mode), 0.5);
    EXPECT_DOUBLE_EQ (slot.amountKnob.snapValue (0.505, mode), 0.505);
    EXPECT_DOUBLE_EQ (slot.amountKnob.snapValue (0.495, mode), 0.495);
    EXPECT_DOUBLE_EQ (slot.amountKnob.snapValue (0.0, mode), 0.0);
}

// A modulatable knob stand-in that records what its slots report.
struct SlotOwner : public juce::Component, public VxModSlotOwner
{
    void setSlotAppearance (int slot, juce::Colour colour, int polarity) override
    {
        lastSlot = slot;
        lastColour = colour;
        lastPolarity = polarity;
    }
    void setSlotDepthDisplay (int slot, double depth) override
    {
        lastSlot = slot;
        lastDepth = depth;
    }

    // Start values that lie outside slot numbers, polarities and depths, so a report that never
    // came can be told from a real one.
    int lastSlot = -1, lastPolarity = -1;
    juce::Colour lastColour;
    double lastDepth = -2.0;
};

// A slot inside an editor, attached to the second source and depth of a filter's cutoff. Slots
// count from 0 and the parameter names from 1, so index 1 goes with the ids ending in 2.
struct SlotInEditor : public torvin_test::EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        editor->addAndMakeVisible (owner);
        owner.setBounds (50, 50, 200, 200);
        // The slot must be below the editor before it gets its bounds, because it links the
        // editor's shared values when it is laid out.
        owner.addAndMakeVisible (slot);
        slot.slotIndex = 1;
        slot.setBounds (10, 10, 30, 30);
        slot.attachToParameters (processor->parameters, "synth_filter1_cf_modsrc2", "synth_filter1_cf_moddep2");
    }

    void TearDown() override
    {
        // The owner and the slot are members and outlive this call, so the slot lets go of the
        // parameters and both leave their parents before the base class tears down the editor.
        slot.detachFromParameters();
        owner.removeChildComponent (&slot);
        editor->removeChildComponent (&owner);
        EditorFixture::TearDown();
    }

    float parameterValue (const juce::String& id) const
    {
        return processor->parameters.getRawParameterValue (id)->load();
    }

    void setParameter (const juce::String& id, float value)
    {
        auto* p = processor->parameters.getParameter (id);
        // The host's side of a parameter works from 0 to 1, so the value is converted from the
        // parameter's own range first.
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    static juce::DragAndDropTarget::SourceDetails drag (const juce::String& text)
    {
        // Only the text matters here; the drag has no source component and no position.
        return { juce::var (text), nullptr, {} };
    }

    // Gives "?" when the property was never written, which differs from the "-" of a slot without
    // a source.
    juce::String label() const { return VxStyleProperties::readText (slot.amountKnob, "modsrc", "?"); }

    SlotOwner owner;
    FxModKnob slot;
};

TEST_F (SlotInEditor, DroppedTileSetsTheSourceParameterAndItsGroupLook)
{
    ASSERT_TRUE (slot.isInterestedInDragSource (drag ("LFO2")));
    slot.itemDragEnter (drag ("LFO2"));
    // The highlight while a known source hovers over the slot; the drop below has to take it back.
    EXPECT_EQ (slot.amountKnob.findColour (juce::Slider::backgroundColourId).getARGB(), 0xff202020u);

    slot.itemDropped (drag ("LFO2"));
    // LFO2 has index 8 in the name list, and the parameter is one higher.
    EXPECT_FLOAT_EQ (parameterValue ("synth_filter1_cf_modsrc2"), 9.0f);
    EXPECT_EQ (label(), "2");
    EXPECT_EQ (slot.amountKnob.findColour (juce::Slider::trackColourId).getARGB(), 0xff41b57du);
    EXPECT_EQ (slot.amountKnob.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xff41b57du);
    EXPECT_EQ (slot.amountKnob.findColour (juce::Slider::backgroundColourId), slot.backgroundColour);
    EXPECT_EQ (owner.lastSlot, 1);
    EXPECT_EQ (owner.lastColour.getARGB(), 0xff41b57du);
}

TEST_F (SlotInEditor, UnknownTextsAreIgnoredAndNotHighlighted)
{
    // Wrong case, an unknown word and no text at all: none of them may change the look or the
    // parameter, even when the drop is forced.
    for (auto text : { "lfo2", "Test", "" })
    {
        EXPECT_FALSE (slot.isInterestedInDragSource (drag (text))) << text;
        slot.itemDragEnter (drag (text));
        EXPECT_EQ (slot.amountKnob.findColour (juce::Slider::backgroundColourId), slot.backgroundColour) << text;
        slot.itemDropped (drag (text));
        EXPECT_FLOAT_EQ (parameterValue ("synth_filter1_cf_modsrc2"), 0.0f) << text;
    }
}

TEST_F (SlotInEditor, DisabledSlotRejectsDropsAndMenus)
{
    // Only the owner is disabled: a component counts as enabled only while its parents are too.
    owner.setEnabled (false);
    EXPECT_FALSE (slot.isInterestedInDragSource (drag ("LFO1")));

    // The menu opens as a child of the editor, so the number of children shows whether it did.
    const int before = editor->getNumChildComponents();
    slot.amountKnob.mouseDown (pressOn (slot.amountKnob, rightButton()));
    EXPECT_EQ (editor->getNumChildComponents(), before);

    owner.setEnabled (true);
    EXPECT_TRUE (slot.isInterestedInDragSource (drag ("LFO1")));
}

TEST_F (SlotInEditor, RightClickOpensTheSourceMenuInsideTheEditorWithoutMovingTheDepth)
{
    slot.setDepth (0.3);
    const double depth = slot.getDepth();
    const int before = editor->getNumChildComponents();
    slot.amountKnob.mouseDown (pressOn (slot.amountKnob, rightButton(), { 8.0f, -8.0f }));
    EXPECT_EQ (editor->getNumChildComponents(), before + 1);
    // A press on a slider can also start a drag, so the depth is compared to make sure the right
    // button left it alone.
    EXPECT_DOUBLE_EQ (slot.getDepth(), depth);
}

TEST_F (SlotInEditor, MenuChoicesSetTheSourceAndClearResetsTheDepth)
{
    // Results are menu ids, one above the parameter value: 3 sets 2.
    slot.handleSourceMenuResult (3);
    EXPECT_FLOAT_EQ (parameterValue ("synth_filter1_cf_modsrc2"), 2.0f); // "ModWheel (ArpMod2)"
    slot.handleSourceMenuResult (4);
    EXPECT_FLOAT_EQ (parameterValue ("synth_filter1_cf_modsrc2"), 3.0f); // "Pressure (ArpMod1)"

    slot.setDepth (0.7);
    EXPECT_NEAR (parameterValue ("synth_filter1_cf_moddep2"), 0.7f, 1e-6f);
    EXPECT_NEAR (owner.lastDepth, 0.7, 1e-6);

    // A popup menu returns 0 when it is closed without a choice, so both parameters must stay as
    // they are.
    slot.handleSourceMenuResult (0); // dismissed
    EXPECT_FLOAT_EQ (parameterValue ("synth_filter1_cf_modsrc2"), 3.0f);
    EXPECT_NEAR (parameterValue ("synth_filter1_cf_moddep2"), 0.7f, 1e-6f);

    slot.handleSourceMenuResult (1); // "Clear"
    EXPECT_FLOAT_EQ (parameterValue ("synth_filter1_cf_modsrc2"), 0.0f);
    EXPECT_FLOAT_EQ (parameterValue ("synth_filter1_cf_moddep2"), 0.0f);
    EXPECT_EQ (label(), "-");
    // Without a source the owner gets a fully transparent colour.
    EXPECT_EQ (owner.lastColour.getARGB(), 0u);
}

TEST_F (SlotInEditor, GroupColoursOfTextAndOwner)
{
    slot.setSource (1.0);
    EXPECT_EQ (slot.amountKnob.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xff42aedeu);
    // In this group the label's colour differs from the track's, and the owner is given the
    // track's. In the LFO group tested above both are the same.
    EXPECT_EQ (slot.amountKnob.findColour (juce::Slider::trackColourId).getARGB(), 0xff0092d3u);
    EXPECT_EQ (owner.lastColour.getARGB(), 0xff0092d3u);
    EXPECT_EQ (owner.lastPolarity, 1);

    slot.setSource (12.0);
    EXPECT_EQ (owner.lastColour.getARGB(), 0xff857f2au);
    EXPECT_EQ (slot.amountKnob.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xfff0e54du);

    // The host moving the source parameter refreshes the slot too.
    setParameter ("synth_filter1_cf_modsrc2", 20.0f);
    // Source 20 is the first in the macro group, whose menu ids start at 21, and the label shows
    // its number within the group.
    EXPECT_EQ (label(), "1");
    EXPECT_EQ (owner.lastColour.getARGB(), 0xffed6d46u);
}

TEST_F (SlotInEditor, PolarityOfSwitchableSourcesFollowsTheirParameter)
{
    for (const auto& [value, expected] : { std::pair<float, int> { 1.0f, 1 }, { 0.0f, 0 } })
    {
        // Set before the source is chosen, so that choosing it reads the new polarity.
        setParameter ("lfo1_bipolar", value);
        slot.setSource (8.0);
        EXPECT_EQ (VxStyleProperties::readFlag (slot.amountKnob, "polindex", -1), expected) << value;
        EXPECT_EQ (owner.lastPolarity, expected) << value;
    }

    slot.setSource (4.0); // velocity: unipolar
    // A source without a switch gives 0, even though the pass before also ended with 0 for another
    // source.
    EXPECT_EQ (VxStyleProperties::readFlag (slot.amountKnob, "polindex", -1), 0);
}

TEST_F (SlotInEditor, SourceSwitchRelabelsPressureAndModWheel)
{
    slot.setSource (3.0);
    EXPECT_EQ (label(), "C");

    setParameter ("settings_modsrc1", 1.0f);
    // A juce::Value tells its listeners later, from the message loop, so the callback is called
    // directly here instead of running the loop.
    slot.valueChanged (slot.switchChange);
    EXPECT_EQ (label(), "1");

    setParameter ("settings_modsrc1", 0.0f);
    slot.valueChanged (slot.switchChange);
    EXPECT_EQ (label(), "C");

    setParameter ("settings_modsrc2", 1.0f);
    // The same switch through the other route: the labels are refreshed first and the source is
    // chosen afterwards.
    slot.updateSwitchableLabels();
    slot.setSource (2.0);
    EXPECT_EQ (label(), "2");
}

TEST_F (SlotInEditor, LinksTheEditorsSharedValuesAtLayout)
{
    EXPECT_TRUE (slot.linked);
    EXPECT_TRUE (slot.displayRefresh.refersToSameSourceAs (editor->getDisplayRefreshValue()));
    EXPECT_TRUE (slot.switchChange.refersToSameSourceAs (editor->getSourceSwitchValue()));

    // With no editor above it, layout finds nothing to link, and asking again outright fails too.
    FxModKnob loose;
    loose.setBounds (0, 0, 20, 20);
    EXPECT_FALSE (loose.linked);
    EXPECT_FALSE (loose.linkSharedValues());
}

TEST (FxModKnob, OutsideAnEditorDropsStillWorkWithoutPolarity)
{
    FxModKnob slot;
    // No parameter is attached to give the selector its range, so it is set by hand: 0 for no
    // source and 1 to 23 for the names.
    slot.sourceSelector.setRange (0.0, 23.0, 1.0);
    slot.itemDropped ({ juce::var ("ENV3"), nullptr, {} });
    EXPECT_DOUBLE_EQ (slot.sourceSelector.getValue(), 16.0);
    EXPECT_EQ (VxStyleProperties::readText (slot.amountKnob, "modsrc", "?"), "3");
    // The property is left out altogether here, not written with a default.
    EXPECT_FALSE (slot.amountKnob.getProperties().contains ("polindex"));
}
} // namespace
