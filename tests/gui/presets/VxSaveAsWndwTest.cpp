/*
 * Tests the "save as" form through the ValueTree it shares with its caller. The form reads its
 * starting values from the tree when it is built, and finish writes the fields back only when its
 * result is 0. Further tests check the stacking of the fields and, by counting pixels in
 * snapshots, that the disabled save button keeps a visible but dimmer text. A form needs a size
 * before its layout or its pixels mean anything, which makeForm sees to.
 */
#include <gtest/gtest.h>

#include "gui/laf/VxCLAF_Base.h"
#include "gui/presets/VxSaveAsWndw.h"
#include "gui/support/SnapshotFile.h"
#include "../support/ProcessorStateFixture.h"

namespace
{
// The size is set here because JUCE lays out a component's children when its size changes; without
// it they would have no bounds.
std::unique_ptr<VxSaveAsWndw> makeForm (juce::ValueTree info, const juce::String& defaultAuthor = "Default")
{
    const juce::Colour bg (0xff303030), text (0xffdddddd);
    auto form = std::make_unique<VxSaveAsWndw> (nullptr, info, defaultAuthor, bg, text, bg, text, text, bg);
    form->setSize (240, 337);
    return form;
}
} // namespace

TEST (VxSaveAsWndw, StartsFromPresetInfo)
{
    struct Case
    {
        juce::var name, author, category, rating;
        const char* expectedName;
        const char* expectedAuthor;
        const char* expectedCategory;
        const char* expectedRating;
    };
    const juce::var absent;
    // A missing name, "Preset" and "--------" all count as no name and leave the field empty. A
    // missing or empty author gives the default one. Category 99999 falls back to "None", rating
    // 400000 to "3", while 400009 shows "0".
    const Case cases[] = {
        { "Lead", "Ann", 100006, 400001, "Lead", "Ann", "Leads", "5" },
        { absent, absent, absent, absent, "", "Default", "None", "3" },
        { "Preset", "", 99999, 400000, "", "Default", "None", "3" },
        { "--------", "Bo", 100020, 400009, "", "Bo", "Wind", "0" },
    };
    for (const auto& c : cases)
    {
        juce::ValueTree info ("PresetInfo");
        const std::pair<const char*, juce::var> props[] = {
            { "preset_name", c.name }, { "preset_author", c.author }, { "preset_cate", c.category }, { "preset_rating", c.rating }
        };
        // A void value stands for a property that is left out altogether, which differs from one
        // set to an empty string.
        for (const auto& [key, value] : props)
            if (! value.isVoid())
                info.setProperty (key, value, nullptr);

        const auto form = makeForm (info);
        EXPECT_EQ (form->nameEditor.getText(), c.expectedName);
        EXPECT_EQ (form->authorEditor.getText(), c.expectedAuthor);
        EXPECT_EQ (form->categoryBox.getText(), c.expectedCategory);
        EXPECT_EQ (form->ratingBox.getText(), c.expectedRating);
        EXPECT_EQ (form->saveButton.isEnabled(), juce::String (c.expectedName).isNotEmpty()) << c.name.toString();
    }
}

TEST (VxSaveAsWndw, SaveAsStoresTheFormAndCancelStoresNothing)
{
    // A ValueTree is a handle to shared data, so what the form stores in its copy can be read
    // here.
    juce::ValueTree info ("PresetInfo");
    const auto form = makeForm (info);
    form->nameEditor.setText ("C:\\Pads/Glass *Choir*?", true);
    // The editor announces a text change through a message, so the button's enabled state is only
    // up to date after delivery.
    torvin_test::deliverPending();
    EXPECT_TRUE (form->saveButton.isEnabled());
    form->authorEditor.setText ("A/B", true);
    form->categoryBox.setSelectedItemIndex (16);
    form->ratingBox.setSelectedItemIndex (5);
    form->finish (0);

    EXPECT_EQ (info["preset_name"].toString(), "CPadsGlass Choir");
    EXPECT_EQ (info["preset_author"].toString(), "A/B");
    // The stored ids follow from the selected indices: category 16 gives 100000 + 16, and rating 5
    // gives 400001 + 5.
    EXPECT_EQ ((int) info["preset_cate"], 100016);
    EXPECT_EQ ((int) info["preset_rating"], 400006);

    juce::ValueTree untouched ("PresetInfo");
    const auto other = makeForm (untouched);
    other->nameEditor.setText ("New", true);
    other->finish (1);
    EXPECT_EQ (untouched.getNumProperties(), 0);
}

TEST (VxSaveAsWndw, FieldsAndButtonsStackInsideTheForm)
{
    const auto form = makeForm (juce::ValueTree ("PresetInfo"));
    const juce::Component* order[] = { &form->nameLabel, &form->nameEditor, &form->authorLabel, &form->authorEditor,
                                       &form->categoryLabel, &form->categoryBox, &form->ratingLabel, &form->ratingBox };
    // Each field must start at or below the end of the one before it, so fields may touch but not
    // overlap.
    int bottom = 0;
    for (const auto* c : order)
    {
        EXPECT_GE (c->getY(), bottom) << c->getName();
        EXPECT_GT (c->getHeight(), 0);
        EXPECT_TRUE (form->getLocalBounds().contains (c->getBounds()));
        bottom = c->getBottom();
    }
    EXPECT_GE (form->saveButton.getY(), bottom);
    EXPECT_EQ (form->saveButton.getY(), form->cancelButton.getY());
    EXPECT_LT (form->saveButton.getRight(), form->cancelButton.getX());
    EXPECT_LE (form->cancelButton.getBottom(), form->getHeight());
}

TEST (VxSaveAsWndw, DisabledSaveAsStillShowsItsTextGreyed)
{
    // Holds the look for as long as it is the default. The default is reset at the end of the
    // test, before this pointer lets go of it.
    juce::SharedResourcePointer<VxCLAF_Base> baseLook;
    juce::LookAndFeel::setDefaultLookAndFeel (&baseLook.get());

    // Pixels of the button face that stand out from its body, and the brightest of them.
    struct Ink
    {
        int pixels = 0;
        float brightest = 0.0f;
    };
    const auto inkOf = [] (VxSaveAsWndw& form)
    {
        const auto image = form.createComponentSnapshot (form.saveButton.getBounds(), true, 1.0f);
        // The body colour is sampled near the left edge at half height, away from the centred
        // text. The loop leaves out a margin of 4 pixels so that the border does not count as ink.
        const auto body = image.getPixelAt (4, image.getHeight() / 2).getBrightness();
        Ink ink;
        for (int y = 4; y < image.getHeight() - 4; ++y)
            for (int x = 4; x < image.getWidth() - 4; ++x)
                if (const auto b = image.getPixelAt (x, y).getBrightness(); b > body + 0.1f)
                {
                    ++ink.pixels;
                    ink.brightest = juce::jmax (ink.brightest, b);
                }
        return ink;
    };

    const auto form = makeForm (juce::ValueTree ("PresetInfo"));
    ASSERT_FALSE (form->saveButton.isEnabled());
    const auto disabled = inkOf (*form);
    torvin_test::saveSnapshot (form->createComponentSnapshot (form->getLocalBounds(), true, 2.0f), "save_as_form_without_name");

    form->nameEditor.setText ("Lead", true);
    torvin_test::deliverPending();
    ASSERT_TRUE (form->saveButton.isEnabled());
    const auto enabled = inkOf (*form);

    // With 300 bright pixels when enabled, the disabled text needs more than 100. An enabled
    // brightness of 0.87 requires the disabled one to be below 0.67.
    EXPECT_GT (disabled.pixels, enabled.pixels / 3);
    EXPECT_LT (disabled.brightest, enabled.brightest - 0.2f);
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
