/*
 * Drives rack units through layout, painting, colours, drag and drop, saved state, the unit menu
 * and power binding. The tests set a unit up by hand: its size drives the layout, useMidiFxColours
 * switches it from the audio to the MIDI variant, and the test rack classes around it count what
 * it asks of them. A drop, a delete or a double-click therefore shows up as counters or lists in
 * the rack content, and in the main panel when there is one. Only the last test uses a real
 * processor.
 */
#include <gtest/gtest.h>

#include "gui/support/EditorFixture.h"
#include "gui/support/TestRackUnits.h"

using torvin_test::TestRackContent;
using torvin_test::TestRackMain;
using torvin_test::TestUnit;

namespace
{
// Makes a drag that carries nothing but its description: the source component is null and the
// position is the origin, so a unit can judge it by the text alone.
juce::DragAndDropTarget::SourceDetails dragOf (const juce::String& description)
{
    return { juce::var (description), nullptr, {} };
}

// Flattens a menu to one string per entry, such as "Initialize:1004", with "-" for a separator, so
// that texts, ids and order are compared in one step.
juce::StringArray menuTexts (const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        texts.add (it.getItem().isSeparator ? "-" : it.getItem().text + ":" + juce::String (it.getItem().itemID));
    return texts;
}
} // namespace

TEST (VxMidiFxPanelBase, HeaderLayoutOfA300PixelUnit)
{
    TestUnit unit;
    unit.setSize (200, 300);
    EXPECT_EQ (unit.headerArea, juce::Rectangle<float> (0, 0, 33, 300));
    // The 33-pixel header leaves 200 - 33 = 167 for the body.
    EXPECT_EQ (unit.bodyArea, juce::Rectangle<float> (33, 0, 167, 300));
    // The buttons are 31 square, which leaves 1 pixel on both sides of the 33-pixel header. The
    // second starts 10 below the first (6 + 31 + 10 = 47) and the last ends 6 above the bottom
    // (300 - 31 - 6 = 263).
    EXPECT_EQ (unit.powerButton.getBounds(), juce::Rectangle<int> (1, 6, 31, 31));
    EXPECT_EQ (unit.minimiseButton.getBounds(), juce::Rectangle<int> (1, 47, 31, 31));
    EXPECT_EQ (unit.menuButton.getBounds(), juce::Rectangle<int> (1, 263, 31, 31));
    EXPECT_FALSE (unit.headerPath.isEmpty());

    // The title is turned a quarter left about (22.5, 150), so it reads upwards.
    EXPECT_EQ (unit.titleLabel.getBounds(), juce::Rectangle<int> (-147, 129, 300, 31));
    // getBounds ignores the transform, which is why x can be negative there, while
    // getBoundsInParent includes it. The turn maps rows 129 to 160 onto columns 1.5 to 32.5,
    // inside the header.
    const auto top = unit.titleLabel.getBoundsInParent();
    EXPECT_LT (top.getWidth(), top.getHeight());
}

TEST (VxMidiFxPanelBase, MinimisedUnitIsOneRoundedBlockAndAllHandle)
{
    TestUnit unit;
    unit.setSize (200, 300);
    // The toggle must be on before the width changes, because the resize to 26 is what lays the
    // unit out as minimised.
    unit.minimiseButton.setToggleState (true, juce::dontSendNotification);
    unit.setSize (26, 300);
    EXPECT_TRUE (unit.headerPath.isEmpty());
    EXPECT_EQ (unit.headerArea, juce::Rectangle<float> (0, 0, 26, 300));

    juce::Image image (juce::Image::ARGB, 26, 300, true);
    {
        // The inner scope ends the Graphics before the pixels are read, so that no drawing is left
        // pending in it.
        juce::Graphics g (image);
        unit.paintBackground (g);
    }
    const auto shade = unit.themeColour (45);
    EXPECT_EQ (image.getPixelAt (13, 150).getARGB(), shade.getARGB());
    // Both samples lie on the centre column, away from the rounded corners. Finding one shade near
    // the top and in the middle shows that the block is painted in one piece.
    EXPECT_EQ (image.getPixelAt (13, 5).getARGB(), shade.getARGB());

    // The handle is the whole panel above the menu button.
    const float menuTop = (float) unit.menuButton.getY();
    EXPECT_TRUE (unit.isInDragHandle ({ 20.0f, 10.0f }));
    // This point is half a pixel above the line one button height over the bottom edge; a button
    // 31 high would put it at 300 - 31 - 0.5 = 268.5.
    EXPECT_TRUE (unit.isInDragHandle ({ 20.0f, 300.0f - (float) unit.menuButton.getHeight() - 0.5f }));
    EXPECT_FALSE (unit.isInDragHandle ({ 20.0f, menuTop + 10.0f }));
}

TEST (VxMidiFxPanelBase, FullUnitPaintsHeaderAndBodyShades)
{
    TestUnit unit;
    unit.useMidiFxColours();
    unit.setSize (200, 300);
    juce::Image image (juce::Image::ARGB, 200, 300, true);
    {
        juce::Graphics g (image);
        unit.paintBackground (g);
    }
    // x 16 falls in the 33-pixel header and x 100 in the body. Calling paintBackground directly
    // leaves out the child components, which could otherwise cover the samples.
    EXPECT_EQ (image.getPixelAt (16, 150).getARGB(), unit.themeColour (34).getARGB());
    EXPECT_EQ (image.getPixelAt (100, 150).getARGB(), unit.themeColour (32).getARGB());
    EXPECT_FALSE (unit.isInDragHandle ({ 100.0f, 10.0f })); // body
}

TEST (VxMidiFxPanelBase, HeaderColoursOfBothVariants)
{
    TestUnit unit;
    const auto a = unit.themeColour (43);
    const auto b = unit.themeColour (45);
    const auto r29 = unit.themeColour (29);
    // brighter (n) leaves 1 / (1 + n) of a channel's distance to 255: with 2.0 a channel of 96
    // keeps 159 / 3 = 53 of it and becomes 202. darker (n) multiplies the channel by 1 / (1 + n),
    // so 0.5 keeps two thirds.
    EXPECT_EQ (unit.menuButton.findColour (juce::TextButton::buttonColourId), b);
    EXPECT_EQ (unit.menuButton.findColour (juce::TextButton::textColourOffId), a.brighter (2.0f));
    EXPECT_EQ (unit.powerButton.findColour (juce::TextButton::textColourOnId), r29.brighter (3.5f));
    EXPECT_EQ (unit.minimiseButton.findColour (juce::TextButton::textColourOffId), b.darker (0.5f));
    EXPECT_EQ (unit.titleLabel.findColour (juce::Label::textColourId), a.brighter (1.3f));

    // The switch has to recolour controls that already exist: the same buttons are read again
    // below, with no resize in between.
    unit.useMidiFxColours();
    EXPECT_FALSE (unit.isAudioRack);
    EXPECT_EQ (unit.menuButton.findColour (juce::TextButton::buttonColourId), unit.themeColour (34));
    EXPECT_EQ (unit.minimiseButton.findColour (juce::TextButton::textColourOffId), r29.darker (0.4f));
    EXPECT_EQ (unit.titleLabel.findColour (juce::Label::backgroundColourId), unit.themeColour (34));

    // Darker by 1 halves every channel and keeps alpha.
    const juce::Colour c (0x80604020);
    EXPECT_EQ (c.darker (1.0f).getARGB(), 0x80302010u);
}

TEST (VxMidiFxPanelBase, DropSwapsTheDraggedUnitWithThisOne)
{
    TestRackMain main;
    TestRackContent content (true);
    main.addAndMakeVisible (content);
    TestUnit u12, u22, u30;
    u12.rackType = 12;
    u22.rackType = 22;
    u30.rackType = 30;
    // The rack order is 12, 30, 22. The dragged unit and its target are not neighbours, so a swap
    // can be told from an insertion.
    for (auto* u : { &u12, &u30, &u22 })
    {
        content.addAndMakeVisible (u);
        content.units.add (u);
    }
    // Zeroed here so that the count below covers the drop alone.
    main.relayouts = 0;

    // A unit refuses its own id, an id past the last known one (34, so 35 fails) and a text with a
    // different prefix.
    EXPECT_FALSE (u22.isInterestedInDragSource (dragOf ("midifx22")));
    EXPECT_TRUE (u12.isInterestedInDragSource (dragOf ("midifx22")));
    EXPECT_FALSE (u12.isInterestedInDragSource (dragOf ("midifx35")));
    EXPECT_FALSE (u12.isInterestedInDragSource (dragOf ("fx22")));

    u12.itemDragEnter (dragOf ("midifx22"));
    EXPECT_TRUE (u12.dragHighlight);
    u12.itemDropped (dragOf ("midifx22"));
    EXPECT_FALSE (u12.dragHighlight);

    // A swap gives 22, 30, 12; inserting 22 in front of 12 would give 22, 12, 30.
    const juce::Array<VxMidiFxPanelBase*> expected { &u22, &u30, &u12 };
    EXPECT_EQ (content.units, expected);
    EXPECT_EQ (main.scrollStores, 1);
    EXPECT_EQ (main.relayouts, 1);
    EXPECT_EQ (content.orderStores, 1);
}

TEST (VxMidiFxPanelBase, MidiDropsRespectTheirRackAndLimits)
{
    TestRackContent audioContent (true);
    TestRackContent midiContent (false);
    // The MIDI rack sits inside the audio rack, so a drop has to find the right content among its
    // parents; audioContent.orderStores must stay 0.
    audioContent.addAndMakeVisible (midiContent);
    TestUnit a, b;
    a.useMidiFxColours();
    b.useMidiFxColours();
    // MIDI units are matched by unitId, so "midifx6" below means b, and rackType is left alone.
    a.unitId = 2;
    b.unitId = 6;
    midiContent.addAndMakeVisible (a);
    midiContent.units.add (&a);

    // One plugged unit: no move and no relayout, but the order is stored.
    a.itemDropped (dragOf ("midifx6"));
    EXPECT_EQ (midiContent.orderStores, 1);
    EXPECT_EQ (midiContent.layouts, 0);
    EXPECT_EQ (audioContent.orderStores, 0);

    midiContent.addAndMakeVisible (b);
    midiContent.units.add (&b);
    // itemDropped is called without asking isInterestedInDragSource first, so the drop itself must
    // reject the id. The count staying at 1 shows that it stops before storing the order.
    a.itemDropped (dragOf ("midifx9")); // above the MIDI kinds
    EXPECT_EQ (midiContent.orderStores, 1);
    a.itemDropped (dragOf ("midifx6"));
    EXPECT_EQ (midiContent.units.getFirst(), &b);
    EXPECT_EQ (midiContent.layouts, 1); // no main panel: the content lays out itself
}

TEST (VxMidiFxPanelBase, RestoredHeaderStateSwitchesOffAndMinimises)
{
    TestRackContent content (true);
    TestUnit unit;
    content.addAndMakeVisible (unit);
    content.units.add (&unit);
    // Switched on first, so that the stored 0 has something to change.
    unit.powerButton.setToggleState (true, juce::dontSendNotification);

    juce::ValueTree state ("AudioFX_Delay");
    state.setProperty ("fx_harm_onoff", 0, nullptr);
    state.setProperty ("minimized", 1, nullptr);
    unit.loadUnitState (state);

    EXPECT_FALSE (unit.powerButton.getToggleState());
    EXPECT_TRUE (unit.minimiseButton.getToggleState());
    EXPECT_FALSE (unit.content.isEnabled());
    // JUCE keeps a component's alpha in 8 bits: 0.35 * 255 rounds to 89, and 89 / 255 is 0.349,
    // hence the tolerance.
    EXPECT_NEAR (unit.content.getAlpha(), 0.35f, 0.003f);
    EXPECT_EQ (content.orderStores, 1);

    // Absent keys leave the buttons alone.
    unit.restoreHeaderState (juce::ValueTree ("AudioFX_Delay"));
    // Reading a missing key as 0 would have switched this off.
    EXPECT_TRUE (unit.minimiseButton.getToggleState());
}

TEST (VxMidiFxPanelBase, SavedStateAlwaysCarriesThePowerKey)
{
    TestUnit unit;
    juce::ValueTree parent ("AudioFxRack");
    // saveUnitState adds a child for the unit to parent. No parameter is bound to the power button
    // here, and the key must be written all the same.
    unit.saveUnitState (parent);
    EXPECT_TRUE (parent.getChild (0).hasProperty ("fx_harm_onoff"));
    EXPECT_EQ (unit.powerStateKey, "fx_harm_onoff");
    EXPECT_EQ (unit.minimisedKey, "minimized");
}

TEST (VxMidiFxPanelBase, MenuOfPlainUnitsAndItsResults)
{
    TestRackContent content (true);
    TestUnit unit;
    unit.rackType = 17;
    content.addAndMakeVisible (unit);

    juce::PopupMenu menu;
    unit.buildUnitMenu (menu);
    EXPECT_EQ (menuTexts (menu), juce::StringArray ({ "Initialize:1004", "-", "Delete This FX:1005" }));

    unit.handleUnitMenuResult (1004);
    EXPECT_EQ (unit.initialiseCalls, 1);
    // 999 is not an id of the menu above, so nothing may happen.
    unit.handleUnitMenuResult (999);
    EXPECT_EQ (unit.initialiseCalls, 1);

    unit.handleUnitMenuResult (1005);
    // The rack is told the rackType, 17. Deleting also initialises the unit, which takes the count
    // from 1 to 2.
    EXPECT_EQ (content.removed, juce::Array<int> ({ 17 }));
    EXPECT_EQ (unit.initialiseCalls, 2);

    // Outside any rack the delete still initialises the unit.
    TestUnit loose;
    loose.handleUnitMenuResult (1005);
    EXPECT_EQ (loose.initialiseCalls, 1);
}

TEST (VxMidiFxPanelBase, DoubleClickTogglesMinimiseAndStoresOrder)
{
    TestRackContent content (false);
    TestUnit unit;
    unit.useMidiFxColours();
    content.addAndMakeVisible (unit);
    unit.setSize (200, 300);

    auto e = torvin_test::EditorFixture::pressOn (unit, torvin_test::EditorFixture::leftButton());
    unit.mouseDoubleClick (e.withNewPosition (juce::Point<float> (10, 10)));
    EXPECT_FALSE (unit.minimiseButton.getToggleState()); // a single click count does nothing

    // The click count of a MouseEvent is fixed when it is built, so this one is made by hand with
    // a count of 2. Its position (10, 10) lies in the header.
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent dbl (juce::Desktop::getInstance().getMainMouseSource(), { 10, 10 }, {}, 0, 0, 0, 0, 0,
                                &unit, &unit, now, { 10, 10 }, now, 2, false);
    unit.mouseDoubleClick (dbl);
    EXPECT_TRUE (unit.minimiseButton.getToggleState());
    EXPECT_EQ (content.orderStores, 1);
    EXPECT_EQ (content.layouts, 1);
}

struct UnitInEditor : public torvin_test::EditorFixture
{
};

TEST_F (UnitInEditor, PowerBindingAndDragIds)
{
    TestUnit unit;
    unit.attachPowerButton (processor->parameters, "fx_delay_onoff");
    EXPECT_EQ (unit.powerButton.getParameterId(), "fx_delay_onoff");

    // No messages are pumped before the check, so the button must follow the parameter at once.
    // The next step goes the other way: a toggle with notification has to reach the parameter.
    processor->parameters.getParameter ("fx_delay_onoff")->setValueNotifyingHost (0.0f);
    EXPECT_FALSE (unit.powerButton.getToggleState());
    unit.powerButton.setToggleState (true, juce::sendNotification);
    EXPECT_GT (processor->parameters.getRawParameterValue ("fx_delay_onoff")->load(), 0.5f);

    // The ids count from 0, so 35 entries end at "midifx34"; that is why "midifx35" is refused as
    // a drag.
    EXPECT_EQ (unit.audioDragIds.size(), 35);
    EXPECT_EQ (unit.midiDragIds.size(), 10);
    EXPECT_EQ (unit.audioDragIds[34], "midifx34");
    unit.rackType = 22;
    EXPECT_EQ (unit.ownDragId(), "midifx22");
}
