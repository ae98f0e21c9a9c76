/*
 * Checks the preset edit form and the delete question on their own, without a browser behind them.
 * The form is filled from a PresetInfo tree when it is built, and "Update" writes its fields back
 * to that tree, so the tests prepare the tree, work the controls and read the tree again. Clicks
 * and text changes arrive as posted messages, which have to be delivered before a result is
 * checked.
 */
#include <gtest/gtest.h>

#include "gui/presets/VxDeletePresetWndw.h"
#include "gui/presets/VxPresetEditWndw.h"
#include "../support/ProcessorStateFixture.h"

namespace
{
const juce::Colour c1 (0xff303030), c2 (0xffdddddd);

// A ValueTree is a handle to shared data, so what the form stores shows up in the caller's `info`.
// Setting the size is what lays out the controls.
std::unique_ptr<VxPresetEditWndw> makeForm (juce::ValueTree info)
{
    auto form = std::make_unique<VxPresetEditWndw> (nullptr, info, c1, c2, c1, c2, c2, c1);
    form->setSize (235, 255);
    return form;
}
} // namespace

TEST (VxPresetEditWndw, LayoutForAThousandByFiveHundredBrowser)
{
    auto form = makeForm (juce::ValueTree ("PresetInfo"));
    // The fields leave 23 on either side: 235 - 2 * 23 = 189. "Update" ends at the same right
    // edge, 130 + 82 = 212 = 23 + 189.
    const std::pair<juce::Component*, juce::Rectangle<int>> cases[] = {
        { &form->nameLabel, { 23, 8, 189, 15 } },
        { &form->nameEditor, { 23, 25, 189, 24 } },
        { &form->authorLabel, { 23, 57, 189, 15 } },
        { &form->authorEditor, { 23, 74, 189, 24 } },
        { &form->categoryBox, { 23, 123, 189, 24 } },
        { &form->ratingLabel, { 23, 155, 189, 15 } },
        { &form->ratingBox, { 23, 172, 189, 24 } },
        { &form->cancelButton, { 23, 224, 82, 21 } },
        { &form->updateButton, { 130, 224, 82, 21 } },
    };
    for (const auto& [component, bounds] : cases)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();
    // 16.32 is 0.68 of the field's height of 24.
    EXPECT_FLOAT_EQ (form->nameEditor.getFont().getHeight(), 16.32f);
}

TEST (VxPresetEditWndw, StartsFromPresetInfo)
{
    struct Case
    {
        juce::var name, category, rating;
        const char* expectedName;
        const char* expectedCategory;
        const char* expectedRating;
    };
    const juce::var absent;
    // The names "--------" and "Preset" count as no name and leave the field empty. A category
    // that is missing, out of range like 99000 or not a number shows "None"; a rating that is
    // missing or not a number shows "3", while 400010 shows "0".
    const Case cases[] = {
        { "Lead", 100006, 400002, "Lead", "Leads", "4" },
        { absent, absent, absent, "", "None", "3" },
        { "--------", 100017, 400000, "", "Wind", "3" },
        { "Preset", 99000, 400010, "", "None", "0" },
        { "x", "junk", "junk", "x", "None", "3" },
    };
    for (const auto& c : cases)
    {
        juce::ValueTree info ("PresetInfo");
        // A void value leaves the property out altogether, which is the case of a tree that never
        // had it.
        if (! c.name.isVoid())
            info.setProperty ("preset_name", c.name, nullptr);
        if (! c.category.isVoid())
            info.setProperty ("preset_cate", c.category, nullptr);
        if (! c.rating.isVoid())
            info.setProperty ("preset_rating", c.rating, nullptr);
        const auto form = makeForm (info);
        EXPECT_EQ (form->nameEditor.getText(), c.expectedName) << c.name.toString();
        EXPECT_EQ (form->categoryBox.getText(), c.expectedCategory) << c.category.toString();
        EXPECT_EQ (form->ratingBox.getText(), c.expectedRating) << c.rating.toString();
        EXPECT_EQ (form->updateButton.isEnabled(), juce::String (c.expectedName).isNotEmpty());
    }
}

// Any name but an empty one can be sent: the rules of preset names answer it
// with their message (SaveAsAndRename).
TEST (VxPresetEditWndw, UpdateIsEnabledForAnyNameButAnEmptyOne)
{
    const std::pair<const char*, bool> cases[] = {
        { "Pad", true }, { "Lead: A/B", true }, { "", false }, { "..", true },
        { "/", true },   { " ", true },         { "???", true }, { " . ", true },
    };
    // One form serves all the cases, so the empty name has to disable a button that was enabled
    // before, and ".." has to enable it again.
    const auto form = makeForm (juce::ValueTree ("PresetInfo"));
    for (const auto& [typed, enabled] : cases)
    {
        form->nameEditor.setText (typed, true);
        torvin_test::deliverPending();
        EXPECT_EQ (form->updateButton.isEnabled(), enabled) << typed;
    }
}

TEST (VxPresetEditWndw, UpdateStoresTheFormInPresetInfo)
{
    juce::ValueTree info ("PresetInfo");
    info.setProperty ("preset_name", "Old", nullptr);
    const auto form = makeForm (info);
    form->nameEditor.setText ("Lead: A*B", true);
    form->authorEditor.setText ("Ann", true);
    form->categoryBox.setSelectedItemIndex (9);
    form->ratingBox.setText ("4");
    form->updateButton.triggerClick();
    torvin_test::deliverPending();

    // The characters ":" and "*" are dropped and the space stays, so the stored name differs from
    // the typed one.
    EXPECT_EQ (info["preset_name_new"].toString(), "Lead AB");
    EXPECT_EQ (info["preset_author"].toString(), "Ann");
    // The category is stored as 100000 plus the index of the chosen item, here 9.
    EXPECT_EQ ((int) info["preset_cate"], 100009);
    EXPECT_EQ ((int) info["preset_rating"], 400002);
    // The new name goes into a property of its own; the old one stays, so both are known to
    // whoever carries out the rename.
    EXPECT_EQ (info["preset_name"].toString(), "Old");

    // Cancel stores nothing.
    juce::ValueTree untouched ("PresetInfo");
    const auto other = makeForm (untouched);
    other->nameEditor.setText ("New", true);
    other->cancelButton.triggerClick();
    torvin_test::deliverPending();
    EXPECT_EQ (untouched.getNumProperties(), 0);
}

TEST (VxDeletePresetWndw, LayoutForAnEditor1204Wide)
{
    VxDeletePresetWndw question (nullptr, "/tmp/x.torvin", "Are you sure to move x to the Recycle Bin", c1, c2, c1, c2,
                                 c2, c1);
    question.setSize (301, 120);
    // Text and buttons are centred in the width: 301 - 2 * 18 = 265 for the text, and "yes" ends
    // at 167 + 104 = 271, which leaves the same 30 that "no" has on its left.
    EXPECT_EQ (question.getTextArea(), juce::Rectangle<int> (18, 25, 265, 18));
    EXPECT_EQ (question.noButton.getBounds(), juce::Rectangle<int> (30, 66, 104, 34));
    EXPECT_EQ (question.yesButton.getBounds(), juce::Rectangle<int> (167, 66, 104, 34));
}
