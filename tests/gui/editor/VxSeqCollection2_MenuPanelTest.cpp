/*
 * Checks the header bar first as a bare component built from a ValueTree, where slots, colours and
 * the preset name are read straight from its members, then inside a real editor, where its buttons
 * open call-out boxes and the preset browser. The bare tests change one input, such as size, theme
 * or preset name, and compare the members with fixed results. The editor tests reach the header
 * through a fixture.
 */
#include <gtest/gtest.h>

#include "gui/editor/Torvin_MainPanel.h"
#include "gui/support/EditorFixture.h"

namespace
{
using torvin_test::EditorFixture;

juce::Array<int> slotWidths (const VxSeqCollection2_MenuPanel& header)
{
    juce::Array<int> widths;
    for (const auto& r : header.slotBounds)
        widths.add (r.getWidth());
    return widths;
}

TEST (HeaderBar, LayoutWithAndWithoutValueDisplay)
{
    VxSeqCollection2_MenuPanel header ({});
    header.setSize (1204, 21);
    EXPECT_EQ (header.productLabel.getBounds(), juce::Rectangle<int> (6, 3, 75, 16));
    EXPECT_EQ (header.makerLabel.getBounds(), juce::Rectangle<int> (1123, 3, 75, 16));
    EXPECT_EQ (header.slotBounds.getFirst().getX(), 179);
    // These widths add up to 846, and 179 + 846 + 179 = 1204, so the row is centred between equal
    // margins.
    EXPECT_EQ (slotWidths (header), juce::Array<int> ({ 84, 37, 268, 23, 23, 52, 69, 52, 52, 186 }));
    EXPECT_EQ (header.menuButton.getBounds(), header.slotBounds[1].reduced (1, 0));
    EXPECT_EQ (header.browserButton.getBounds(), header.slotBounds[9]);

    header.setValueDisplayShown (true);
    EXPECT_EQ (header.valueDisplay.getBounds(), juce::Rectangle<int> (939, 3, 172, 16));
    EXPECT_EQ (header.slotBounds.getFirst().getX(), 115);
    // The slots now add up to 785 and start at 115, which ends them at 900, clear of the value
    // display at 939.
    EXPECT_EQ (slotWidths (header), juce::Array<int> ({ 78, 35, 249, 21, 21, 49, 64, 49, 49, 170 }));
    EXPECT_TRUE (header.valueDisplay.isEnabled());

    header.setValueDisplayShown (false);
    EXPECT_EQ (header.valueDisplay.getParentComponent(), nullptr);
    EXPECT_FALSE (header.valueDisplay.isEnabled());
}

TEST (HeaderBar, NarrowHeaderGivesEmptySlots)
{
    VxSeqCollection2_MenuPanel header ({});
    // Both widths are smaller than the 6 px in front of the product label, so a plain subtraction
    // would go negative.
    for (int w : { 0, 3 })
    {
        header.setSize (w, 1);
        for (const auto& r : header.slotBounds)
        {
            EXPECT_GE (r.getWidth(), 0);
            EXPECT_GE (r.getHeight(), 0);
        }
        for (auto* child : header.getChildren())
            EXPECT_GE (child->getWidth(), 0);
    }
}

TEST (HeaderBar, ColoursStayThemeZeroExceptTheValueDisplayText)
{
    VxSeqCollection2_MenuPanel header ({});
    const auto role0 = header.palette->getColour (0, 0);
    const auto face = header.saveButton.findColour (juce::TextButton::buttonColourId);
    // Same arithmetic as Colour::brighter (0.1f): the distance to white is divided by 1.1. A red
    // of 35 would become 255 - 220 / 1.1 = 55.
    EXPECT_EQ (face.getRed(), (juce::uint8) (255.0f - (255.0f - role0.getRed()) / 1.1f));
    EXPECT_EQ (face.getAlpha(), role0.getAlpha());

    header.themeIndex = 18;
    header.applyColourTheme();
    EXPECT_EQ (header.saveButton.findColour (juce::TextButton::buttonColourId), face);
    EXPECT_EQ (header.valueDisplay.findColour (juce::Label::textColourId), header.palette->getColour (24, 18));
    EXPECT_FALSE (header.undoButton.isEnabled());
    EXPECT_FALSE (header.redoButton.isEnabled());
}

TEST (HeaderBar, PresetNameFollowsStateAndNonEmptyValues)
{
    juce::ValueTree state ("TORVIN");
    state.setProperty ("preset_n", "Stored", nullptr);
    VxSeqCollection2_MenuPanel header (state);
    EXPECT_EQ (header.presetButton.getButtonText(), "Stored");

    juce::Value shared;
    // After referTo both Values share one source, so a write to shared reaches the header.
    header.presetNameValue.referTo (shared);
    shared = "Wobble";
    // A Value tells its listeners asynchronously; passing true delivers the change at once,
    // without a message loop.
    header.presetNameValue.getValueSource().sendChangeMessage (true);
    EXPECT_EQ (header.presetButton.getButtonText(), "Wobble");
    shared = "";
    header.presetNameValue.getValueSource().sendChangeMessage (true);
    EXPECT_EQ (header.presetButton.getButtonText(), "Wobble");
}

struct HeaderInEditor : public EditorFixture
{
    VxSeqCollection2_MenuPanel& header() { return editor->getMainPanel()->header; }
};

TEST_F (HeaderInEditor, SaveQuestionIsSizedFromTheEditorWidth)
{
    for (int width : { 1204, 602 })
    {
        editor->setSize (width, width * 750 / 1204);
        header().confirmOverwrite();
        auto boxes = editorChildren<juce::CallOutBox>();
        ASSERT_EQ (boxes.size(), 1);
        auto* question = boxes[0]->getChildComponent (0);
        ASSERT_NE (question, nullptr);
        // Truncated, not rounded: 0.19 x 1204 = 228.76 gives 228, and 0.1 x 1204 = 120.4 gives
        // 120.
        EXPECT_EQ (question->getWidth(), (int) (0.19f * width));
        EXPECT_EQ (question->getHeight(), (int) (0.1f * width));
        EXPECT_EQ (boxes[0]->findColour (0x1000af0).getARGB(), 0xff303030u);
        // The next pass expects exactly one box, so this one has to be gone first.
        closeCallOutBoxes();
    }
}

TEST_F (HeaderInEditor, SaveChoiceGoesThroughTheMenuCommands)
{
    // "Save as new": the save-as form opens in a call-out box.
    header().handleSaveChoice (1);
    EXPECT_EQ (editorChildren<juce::CallOutBox>().size(), 1);
    closeCallOutBoxes();

    header().handleSaveChoice (7);
    EXPECT_EQ (editorChildren<juce::CallOutBox>().size(), 0);
}

TEST_F (HeaderInEditor, BrowserButtonTogglesThePresetBrowser)
{
    auto& main = *editor->getMainPanel();
    header().browserButton.setToggleState (true, juce::sendNotification);
    EXPECT_EQ (main.presetBrowser.getParentComponent(), &main);
}
} // namespace
