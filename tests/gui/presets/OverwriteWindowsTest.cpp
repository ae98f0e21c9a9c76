/*
 * Holds two overwrite questions to one set of bounds and checks that the first passes the chosen
 * number to its owner. The layout test sizes both windows alike, then paints the second to see
 * where its text really lands; the choice test calls choose() directly, with a recorder as the
 * owner.
 */
#include <gtest/gtest.h>

#include "gui/presets/VxOverWritePresetWndw2.h"
#include "gui/support/LookPainting.h"
#include "gui/support/SnapshotFile.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxOverWritePresetWndw.h"

namespace
{
const juce::Colour bg (0xff303030), light (0xffdddddd);

struct ChoiceRecorder : public VxGuiBase
{
    void handleSaveChoice (int choice) override { choices.add (choice); }
    juce::Array<int> choices;
};
} // namespace

TEST (OverwriteWindows, BothLayOutTheMessageAboveTwoButtons)
{
    VxOverWritePresetWndw first (nullptr, "Overwrite existing file?", bg, light, bg, light, light, bg);
    VxOverWritePresetWndw2 second (nullptr, "Pad.torvin", bg, light, bg, light, light, bg);

    struct Expected
    {
        juce::Rectangle<int> text, overwrite, saveAsNew;
    };
    // At a width of 228 this is symmetric: the text centre is 18 + 96 = 114, half the width, and
    // the buttons leave 22 px on either side (126 + 80 = 206).
    const Expected forHeader { { 18, 25, 192, 18 }, { 22, 66, 80, 34 }, { 126, 66, 80, 34 } };

    first.setSize (228, 120);
    EXPECT_EQ (first.getTextArea(), forHeader.text);
    EXPECT_EQ (first.overwriteButton.getBounds(), forHeader.overwrite);
    EXPECT_EQ (first.saveAsNewButton.getBounds(), forHeader.saveAsNew);

    second.setSize (228, 120);
    EXPECT_EQ (second.getTextArea(), forHeader.text);
    EXPECT_EQ (second.overwriteButton.getBounds(), forHeader.overwrite);
    EXPECT_EQ (second.saveAsNewButton.getBounds(), forHeader.saveAsNew);
    // The second window is given just the file name and builds the sentence itself, with two
    // spaces after the closing quote.
    EXPECT_EQ (second.getDisplayText(), "\"Pad.torvin\"  already exists.");

    // Above the buttons only the line is drawn, centred on the text area.
    const auto image = lookpaint::paint (second);
    torvin_test::saveSnapshot (image, "overwrite-already-exists");
    const auto top = image.getClippedImage ({ 0, 0, 228, forHeader.overwrite.getY() });
    const auto drawn = lookpaint::boundsUnlike (top, bg);
    // The width shows that text was drawn at all; its centre may then lie 2 px off 114 across and
    // 5 px off 34 down.
    EXPECT_GT (drawn.getWidth(), 100);
    EXPECT_NEAR (drawn.getCentreX(), forHeader.text.getCentreX(), 2) << drawn.toString();
    EXPECT_NEAR (drawn.getCentreY(), forHeader.text.getCentreY(), 5) << drawn.toString();
    EXPECT_LE (drawn.getWidth(), forHeader.text.getWidth());
}

TEST (OverwriteWindows, TheFirstReportsTheChoiceToItsOwner)
{
    // Declared before the window, so it is destroyed after the window that was given its address.
    ChoiceRecorder owner;
    VxOverWritePresetWndw question (&owner, "Overwrite existing file?", bg, light, bg, light, light, bg);
    question.choose (0);
    question.choose (1);
    EXPECT_EQ (owner.choices, juce::Array<int> ({ 0, 1 }));
    EXPECT_EQ (question.overwriteButton.findColour (juce::TextButton::buttonColourId), bg);
    EXPECT_EQ (question.overwriteButton.findColour (juce::TextButton::textColourOnId), bg);
}
