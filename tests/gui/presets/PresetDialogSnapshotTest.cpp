/*
 * Sets up one scene and photographs it: three presets are written, one is chosen and a filter set,
 * then the browser and a series of dialogs, built one after another in the same test, are painted
 * off screen and saved. No picture is compared with a reference; the expectations cover just the
 * browser's width and the name in the edit form.
 */
#include "PresetBrowserFixture.h"

#include "gui/laf/VxCLAF_Base.h"
#include "gui/presets/VxDeletePresetWndw.h"
#include "gui/presets/VxMessageWindow.h"
#include "gui/presets/VxPresetEditWndw.h"
#include "gui/presets/VxSaveAsWndw.h"
#include "gui/support/SnapshotFile.h"
#include "gui/toolkit/VxMidiLearnWndw.h"
#include "gui/toolkit/VxMidiLearnWndw2.h"

// Paints the browser and its two windows at their sizes for a 1180 x 620
// browser and leaves PNGs in the build folder for a look.
namespace
{
struct PresetDialogSnapshots : public torvin_test::PresetBrowserFixture
{
    void SetUp() override
    {
        PresetBrowserFixture::SetUp();
        // Components without a look of their own use the default, so it is in place before the
        // test builds the first one.
        juce::LookAndFeel::setDefaultLookAndFeel (&baseLook.get());
    }

    void TearDown() override
    {
        PresetBrowserFixture::TearDown();
        // Reset while baseLook still exists, because the default look is held without ownership.
        // The browser has gone by then.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    static void save (const juce::Image& image, const juce::String& name) { torvin_test::saveSnapshot (image, name); }

    juce::SharedResourcePointer<VxCLAF_Base> baseLook;
};
} // namespace

TEST_F (PresetDialogSnapshots, BrowserAndWindows)
{
    write ("Factory/Bass/Deep Sub.torvin", { "Torvin", 100002, 400001 });
    write ("Factory/Pads/Glass Choir.torvin", { "Mira", 100009, 400002 });
    const auto current = write ("User/Keys/Tine Piano.torvin", { "Me", 100008, 400003 });
    open();
    browser->setBounds (0, 0, 1180, 620);
    editor.setSize (1204, 750);
    click (VxPresetManager2::presetColumn, rowOf (current));
    browser->selectCurrentPreset();
    // Filtered last: row 3 keeps only Tine Piano, whose rating code is 400003, so the picture
    // shows the filter and the current preset together.
    click (VxPresetManager2::ratingColumn, 3);

    const auto browserImage = browser->createComponentSnapshot (browser->getLocalBounds());
    EXPECT_EQ (browserImage.getWidth(), 1180);
    save (browserImage, "preset_browser");

    VxPresetEditWndw form (browser.get(), presetInfo, juce::Colour (0xff303030), juce::Colour (0xffdddddd),
                           juce::Colour (0xff303030), juce::Colour (0xffdddddd), juce::Colour (0xffdddddd),
                           juce::Colour (0xff303030));
    // Shares of the browser's size, cut to whole pixels: 277 x 316, painted at scale 2 as 554 x
    // 632.
    form.setSize ((int) (0.235f * 1180), (int) (0.51f * 620));
    save (form.createComponentSnapshot (form.getLocalBounds(), true, 2.0f), "preset_edit_window");
    // The form is handed no name, so this text shows that the click on the row reached the data it
    // reads.
    EXPECT_EQ (form.nameEditor.getText(), "Tine Piano");

    VxDeletePresetWndw question (browser.get(), current.getFullPathName(),
                                 "Are you sure to move Tine Piano to the Recycle Bin", juce::Colour (0xff303030),
                                 juce::Colour (0xffdddddd), juce::Colour (0xff303030), juce::Colour (0xffdddddd),
                                 juce::Colour (0xffdddddd), juce::Colour (0xff303030));
    // The question is painted but not answered, so the file stays where it is.
    question.setSize (301, 120);
    save (question.createComponentSnapshot (question.getLocalBounds(), true, 2.0f), "preset_delete_window");

    VxSaveAsWndw saveAs (nullptr, presetInfo, "Me", juce::Colour (0xff303030), juce::Colour (0xffdddddd),
                         juce::Colour (0xff303030), juce::Colour (0xffdddddd), juce::Colour (0xffdddddd),
                         juce::Colour (0xff303030));
    // Measured against the 1204 x 750 editor and not the browser: 240 x 337.
    saveAs.setSize ((int) (0.2f * 1204), (int) (0.45f * 750));
    save (saveAs.createComponentSnapshot (saveAs.getLocalBounds(), true, 2.0f), "preset_save_as_window");

    const juce::Colour learnBg (0xff393939), learnLight (0xffdddddd);
    VxMidiLearnWndw learn (nullptr, "synth_filter1_cf", learnBg, learnLight, learnBg, learnLight, learnLight, learnBg, "74");
    learn.setSize (156, 132);
    save (learn.createComponentSnapshot (learn.getLocalBounds(), true, 2.0f), "midi_learn_window");

    bool momentary = false;
    // Flag and owner are declared before the window that is given them, so they outlive it.
    juce::Component flagOwner;
    VxMidiLearnWndw2 macroLearn ({}, 0, nullptr, &flagOwner, momentary, "macro3", learnBg, learnLight, learnBg,
                                 learnLight, learnLight, learnBg, "--");
    macroLearn.setSize (156, 180);
    save (macroLearn.createComponentSnapshot (macroLearn.getLocalBounds(), true, 2.0f), "macro_midi_learn_window");

    VxMessageWindow message ("Folder permission denied.", "Please check the folder permissions.", 0.21f,
                             juce::Colour (0xff505050), juce::Colour (0xffdddddd));
    // The size of the whole editor, painted at scale 1.
    message.setSize (1204, 750);
    save (message.createComponentSnapshot (message.getLocalBounds()), "message_window");
}
