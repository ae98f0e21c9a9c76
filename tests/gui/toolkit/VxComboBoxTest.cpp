/*
 * Checks a combo box that shows its list as a popup inside the plugin editor: the popup's size and
 * columns, its ticks, its link to a choice parameter and the right click that opens MIDI learning.
 * Most tests put the box into a live editor, because the popup and the call-out both become
 * children of it. The last test leaves the editor out and expects no popup.
 */
#include <gtest/gtest.h>

#include "gui/toolkit/VxMidiLearnWndw.h"
#include "gui/toolkit/VxComboBox.h"
#include "gui/support/EditorFixture.h"

namespace
{
struct ComboInEditor : public torvin_test::EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        editor->addAndMakeVisible (box);
        box.setBounds (100, 100, 120, 24);
    }

    void TearDown() override
    {
        closeCallOutBoxes();
        editor->removeChildComponent (&box);
        EditorFixture::TearDown();
    }

    // Walks the submenus too and gives one flat list in menu order. Entries with id 0, such as
    // separators and submenu headings, are left out.
    static juce::Array<bool> ticks (juce::PopupMenu& menu)
    {
        juce::Array<bool> result;
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().itemID != 0)
                result.add (it.getItem().isTicked);
        return result;
    }

    VxComboBox box { "Filter type" };
};

TEST_F (ComboInEditor, ColumnsFollowTheNumberOfItems)
{
    struct Case
    {
        int items, minColumns;
    };
    // The counts sit on both sides of each step: up to 8 items take one column, 9 to 16 take two,
    // and from 17 on it is four, with no step of three.
    for (const auto& c : { Case { 1, 1 }, Case { 8, 1 }, Case { 9, 2 }, Case { 16, 2 }, Case { 17, 4 }, Case { 40, 4 } })
        EXPECT_EQ (box.popupOptions (*editor, c.items).getMinimumNumColumns(), c.minColumns) << c.items;

    const auto options = box.popupOptions (*editor, 3);
    EXPECT_EQ (options.getMinimumWidth(), 71);
    EXPECT_EQ (options.getStandardItemHeight(), 24);
    EXPECT_EQ (options.getMaximumNumColumns(), 16);
    EXPECT_EQ (options.getParentComponent(), editor.get());
    EXPECT_EQ (options.getTargetComponent(), &box);

    // The popup is sized from the editor: for the same three items the smaller one brings the
    // width from 71 to 20 and the item height from 24 to 12.
    editor->setSize (300, 200);
    const auto small = box.popupOptions (*editor, 3);
    EXPECT_EQ (small.getMinimumWidth(), 20);
    EXPECT_EQ (small.getStandardItemHeight(), 12);
}

TEST_F (ComboInEditor, SeparatorsDoNotCount)
{
    for (int i = 1; i <= 8; ++i)
    {
        box.addItem ("Item " + juce::String (i), i);
        box.addSeparator();
    }
    // If separators counted, this would be 16 and the popup would get two columns instead of one.
    EXPECT_EQ (box.countItems(), 8);
}

TEST_F (ComboInEditor, EmptyBoxGetsOnePlaceholderItem)
{
    box.showPopup();
    juce::PopupMenu::dismissAllActiveMenus();
    // The second opening must find the placeholder from the first and not add another. Its id is
    // 1, but it is disabled and unticked, so it cannot pass for a choice.
    box.showPopup();

    int count = 0;
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
    {
        ++count;
        EXPECT_EQ (it.getItem().text, "----");
        EXPECT_FALSE (it.getItem().isEnabled);
        EXPECT_FALSE (it.getItem().isTicked);
        EXPECT_EQ (it.getItem().itemID, 1);
    }
    EXPECT_EQ (count, 1);
}

TEST_F (ComboInEditor, PopupListsTheItemsInsideTheEditorWithOnlyTheSelectionTicked)
{
    juce::PopupMenu sub;
    sub.addItem (10, "Deep A");
    sub.addItem (11, "Deep B");
    box.addItem ("LP", 1);
    box.addItem ("HP", 2);
    box.getRootMenu()->addSubMenu ("More", sub);
    box.setSelectedId (11, juce::dontSendNotification);

    const int before = editor->getNumChildComponents();
    box.showPopup();
    // The order is LP, HP, Deep A, Deep B, so the fourth tick is id 11 inside the submenu.
    EXPECT_EQ (ticks (*box.getRootMenu()), juce::Array<bool> ({ false, false, false, true }));
    EXPECT_EQ (editor->getNumChildComponents(), before + 1); // the popup is the editor's child
    juce::PopupMenu::dismissAllActiveMenus();

    box.setSelectedId (2, juce::dontSendNotification);
    box.showPopup();
    // Opening again renews all ticks, so the one in the submenu is cleared as HP gets its own.
    EXPECT_EQ (ticks (*box.getRootMenu()), juce::Array<bool> ({ false, true, false, false }));
}

TEST_F (ComboInEditor, BoundBoxFollowsItsChoiceParameter)
{
    // Must come before the attachment, which maps parameter values to item positions as soon as it
    // is made. Ids start at 1 and choices at 0, so choice 3 is id 4 and id 2 is choice 1.
    box.addItemList ({ "A", "B", "C", "D" }, 1);
    box.setParameterId ("synth_filter1_type");
    juce::AudioProcessorValueTreeState::ComboBoxAttachment attachment (processor->parameters, "synth_filter1_type", box);

    auto* parameter = processor->parameters.getParameter ("synth_filter1_type");
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (3.0f));
    EXPECT_EQ (box.getSelectedId(), 4);

    // The synchronous notification makes the attachment write the parameter before the next line
    // reads it.
    box.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getValue()), 1.0f);
}

TEST_F (ComboInEditor, RightClickOpensLearningAndNotTheList)
{
    box.addItem ("A", 1);
    box.setParameterId ("synth_filter1_type");

    const int before = editor->getNumChildComponents();
    box.mouseDown (pressOn (box, rightButton()));

    EXPECT_FALSE (box.isPopupActive());
    const auto boxes = editorChildren<juce::CallOutBox>();
    ASSERT_EQ (boxes.size(), 1);
    // One more child means the call-out alone; an open list would have added another.
    EXPECT_EQ (editor->getNumChildComponents(), before + 1);

    VxMidiLearnWndw* window = nullptr;
    for (auto* child : boxes.getFirst()->getChildren())
        if (auto* w = dynamic_cast<VxMidiLearnWndw*> (child))
            window = w;
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getParameterId(), "synth_filter1_type");
}

TEST (VxComboBox, OutsideAnEditorNoPopupOpens)
{
    VxComboBox box;
    box.addItem ("A", 1);
    box.setSelectedId (1, juce::dontSendNotification);
    // With no editor above the box there is nothing to hold the popup, so the call leaves the box
    // and its one item as they were.
    box.showPopup();
    EXPECT_FALSE (box.isPopupActive());
    EXPECT_EQ (box.getRootMenu()->getNumItems(), 1);
    EXPECT_EQ (box.getTooltip(), "");

    VxComboBox withTip ("Pick one");
    EXPECT_EQ (withTip.getTooltip(), "Pick one");
}
} // namespace
