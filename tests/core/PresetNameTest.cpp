/*
 * Checks how a preset's shown name, stored name, file and folder move together, and how typed text
 * turns into a preset's file name. The fixture removes the settings file and then builds a
 * processor, while the plain tests use a bare PluginSettingState or its static helpers. Two names
 * run side by side: getPresetName() gives the one shown, and the preset_n property of
 * presetNameTree holds the one that undo can take back. The star mark is reached by calling
 * timerCallback directly, so no test waits for a timer.
 */
#include <gtest/gtest.h>

#include "support/TemporaryHome.h"
#include "core/TorvinAudioProcessor.h"

namespace
{
juce::File documents (const char* child) { return torvin_test::temporaryDocuments().getChildFile (child); }

juce::String storedPresetLocation()
{
    // A new PropertiesFile reads the disk, so this shows what was saved and not what the processor
    // holds in memory. The fallback differs from an empty string, which tells a key that was never
    // written from one stored empty.
    juce::PropertiesFile props (PluginSettingState::getSettingsOptions());
    return props.getValue ("presetLocation", "<missing>");
}

struct PresetName : public ::testing::Test
{
    void SetUp() override
    {
        // Has to come before the processor is built, so that settings saved by an earlier test
        // cannot reach it.
        PluginSettingState::getSettingsOptions().getDefaultFile().deleteFile();
        processor = std::make_unique<TorvinAudioProcessor>();
    }

    // A missing preset_n gives a void value, which toString() turns into an empty string rather
    // than an error.
    juce::String storedName() const { return processor->presetNameTree.getProperty ("preset_n").toString(); }

    std::unique_ptr<TorvinAudioProcessor> processor;
};
} // namespace

TEST (PresetModifiedMark, AddsOneStarOnce)
{
    // Each pair is the name before and the name after. A star anywhere blocks another one, so
    // "A*B" stays as it is, and an empty name becomes "Preset*" instead of a lone star.
    const std::pair<const char*, const char*> cases[] = {
        { "Bass 1", "Bass 1*" },
        { "Bass 1*", "Bass 1*" },
        { "", "Preset*" },
        { "A*B", "A*B" },
        { "*", "*" },
    };
    PluginSettingState state;
    for (const auto& [before, after] : cases)
    {
        state.presetName = before;
        state.markPresetModified();
        EXPECT_EQ (state.presetName.toString(), after) << before;
        // The mark must not pile up: "Bass 1" gives "Bass 1*" on the first call and has to stay
        // there on the second.
        state.markPresetModified();
        EXPECT_EQ (state.presetName.toString(), after) << before;
    }
}

TEST_F (PresetName, ParameterChangesMarkThePresetThroughTimerTwo)
{
    processor->setPresetName ("Bass 1");
    processor->timerCallback (TorvinAudioProcessor::timerPresetModified);
    EXPECT_EQ (processor->getPresetName(), "Bass 1*");
    // The mark is for display only.
    EXPECT_EQ (storedName(), "Bass 1");
}

TEST_F (PresetName, SetPresetNameIsPartOfTheUndoStepButTheDisplayIsNot)
{
    // A fresh processor already stores "Init", though the name it shows is still empty.
    EXPECT_EQ (storedName(), "Init");
    // Opens a step of its own, so that undo takes back the renaming and nothing recorded before
    // it.
    processor->beginNewTransaction();
    processor->setPresetName ("Lead");
    EXPECT_EQ (storedName(), "Lead");
    EXPECT_EQ (processor->getPresetName(), "Lead");

    processor->beginNewTransaction();
    ASSERT_TRUE (processor->undoManager.undo());
    EXPECT_EQ (storedName(), "Init");
    // Undo rolls back the tree alone: the stored name returns to "Init" while the name shown stays
    // "Lead".
    EXPECT_EQ (processor->getPresetName(), "Lead");
}

TEST_F (PresetName, InitNameAndTheInitCommand)
{
    EXPECT_TRUE (processor->getPresetName().isEmpty());
    processor->setPresetName ("Pad");
    processor->setCurrentPreset (documents ("Vastrel/TORVIN/TORVIN Synth/Pad.torvin"));

    // Besides what its name says, this call sets the shown name to "Init". The stored name is left
    // at "Pad".
    processor->resetMacroNames();
    EXPECT_EQ (processor->getPresetName(), "Init");
    EXPECT_EQ (storedName(), "Pad"); // only the display name changes

    // The editor's Init command.
    processor->presetInfoTree.setProperty ("preset_author", "Someone", nullptr);
    // The order counts: this call puts "Init" in the shown name, so setPresetName() has to follow
    // it for "init*" to remain.
    processor->resetMacroNames();
    processor->resetPresetInfo();
    processor->setPresetName ("init*");
    processor->setCurrentPresetFile ({});
    EXPECT_EQ (processor->getPresetName(), "init*");
    EXPECT_TRUE (processor->currentPresetFile.isEmpty());
    EXPECT_FALSE (processor->presetInfoTree.hasProperty ("preset_author"));

    // The modified mark leaves a starred name alone.
    processor->timerCallback (TorvinAudioProcessor::timerPresetModified);
    EXPECT_EQ (processor->getPresetName(), "init*");
}

TEST_F (PresetName, CurrentPresetRecordTakesTheFileApartWithFileOperations)
{
    // The inner dot shows that just the last extension is cut: "My Bass.v2.torvin" must give "My
    // Bass.v2" and not "My Bass".
    const auto file = documents ("Vastrel/TORVIN/TORVIN Synth/Sub/My Bass.v2.torvin");
    // One call fills the full path, the parent folder, the shown name and the stored name. The
    // test creates no such file, so the path text is enough.
    processor->setCurrentPreset (file);
    EXPECT_EQ (processor->currentPresetFile, file.getFullPathName());
    EXPECT_EQ (processor->currentPresetFolder, file.getParentDirectory().getFullPathName());
    EXPECT_EQ (processor->getPresetName(), "My Bass.v2");
    EXPECT_EQ (storedName(), "My Bass.v2");

    // The file alone does not move the folder.
    processor->setCurrentPresetFile ("/elsewhere/x.torvin");
    EXPECT_EQ (processor->currentPresetFolder, file.getParentDirectory().getFullPathName());
    processor->setLastPresetFolder ("/elsewhere");
    EXPECT_EQ (processor->currentPresetFolder, "/elsewhere");
}

TEST (PresetInfo, ResetLeavesCategoryAndRatingDefaults)
{
    PluginSettingState state;
    for (auto* key : { "preset_name", "preset_author", "preset_folder" })
        state.presetInfoTree.setProperty (key, "x", nullptr);
    // This value and the rating below differ from the expected 100000 and 400003, so a reset that
    // left them alone would fail.
    state.presetInfoTree.setProperty ("preset_cate", 100004, nullptr);
    state.presetInfoTree.setProperty ("preset_rating", 400001, nullptr);

    state.resetPresetInfo();
    EXPECT_EQ ((int) state.presetInfoTree["preset_cate"], 100000);
    EXPECT_EQ ((int) state.presetInfoTree["preset_rating"], 400003);
    // The text properties have to be gone, not just emptied: hasProperty() would still be true for
    // an empty string.
    for (auto* key : { "preset_name", "preset_author", "preset_folder" })
        EXPECT_FALSE (state.presetInfoTree.hasProperty (key)) << key;
}

TEST (PresetBrowserStateTest, StartsEmptyWithRowZeroSelected)
{
    PresetBrowserState browser;
    EXPECT_EQ (browser.scan, nullptr);
    EXPECT_EQ (browser.scrollPosition, 0.0);
    for (auto* selection : { &browser.folderSelection, &browser.categorySelection, &browser.authorSelection,
                             &browser.ratingSelection })
    {
        // Size and membership together prove the selection is exactly row 0; contains (0) alone
        // would allow further rows.
        EXPECT_EQ (selection->size(), 1);
        EXPECT_TRUE (selection->contains (0));
    }
}

//==============================================================================
TEST_F (PresetName, FolderDefaultsAndChooserStart)
{
    EXPECT_EQ (processor->getPresetLocation(), documents ("Vastrel/TORVIN/TORVIN Synth").getFullPathName());
    // The chooser starts one level above the preset folder: ".../TORVIN/TORVIN Synth" gives
    // ".../TORVIN".
    EXPECT_EQ (processor->getPresetChooserStartFolder(), documents ("Vastrel/TORVIN"));

    // The root has no parent and gives itself. Text without a separator and empty text have no
    // folder part, so both give an empty juce::File.
    processor->presetLocation = "/";
    EXPECT_EQ (processor->getPresetChooserStartFolder(), juce::File ("/"));
    processor->presetLocation = "no-separator";
    EXPECT_EQ (processor->getPresetChooserStartFolder(), juce::File());
    processor->presetLocation = juce::String();
    EXPECT_EQ (processor->getPresetChooserStartFolder(), juce::File());
}

TEST_F (PresetName, ChosenFolderIsStoredAtOnceAndACancelKeepsIt)
{
    const auto chosen = torvin_test::temporaryHome().getChildFile ("My Presets");
    // The folder reaches the settings file within this call; the test makes no separate save
    // before it reads the disk.
    EXPECT_TRUE (processor->applyChosenPresetLocation (chosen));
    EXPECT_EQ (processor->getPresetLocation(), chosen.getFullPathName());
    EXPECT_EQ (storedPresetLocation(), chosen.getFullPathName());

    // A chooser that was closed without a choice has no result.
    juce::FileChooser cancelled ("Select Preset Folder of TORVIN");
    // This chooser is never launched, so its result is an empty file. Both the folder in memory
    // and the one on disk must outlast it.
    processor->presetFolderChosen (cancelled);
    EXPECT_EQ (processor->getPresetLocation(), chosen.getFullPathName());
    EXPECT_EQ (storedPresetLocation(), chosen.getFullPathName());

    juce::String folder = "/kept";
    // The return value tells whether folder was replaced. On false the caller's "/kept" is
    // untouched.
    EXPECT_FALSE (PluginSettingState::takeChosenFolder (folder, cancelled));
    EXPECT_EQ (folder, "/kept");
    EXPECT_TRUE (PluginSettingState::takeChosenFolder (folder, juce::File ("/new")));
    EXPECT_EQ (folder, "/new");
}

TEST (PresetFileNames, TypedNamesStayInsideTheirFolder)
{
    const auto folder = torvin_test::temporaryHome().getChildFile ("Presets");
    // Separators and other illegal characters vanish instead of being replaced, and dots and
    // blanks at the ends go too, so "../../evil" ends as "evil". A preset extension already typed
    // is kept in its own case, while a different one such as ".fxp" counts as part of the name.
    const std::pair<const char*, const char*> cases[] = {
        { "My Bass", "My Bass.torvin" },
        { "Lead #1", "Lead 1.torvin" },
        { "bass.TORVIN", "bass.TORVIN" },
        { "bass.fxp", "bass.fxp.torvin" },
        { "../../evil", "evil.torvin" },
        { "..\\..\\evil", "evil.torvin" },
        { "/etc/passwd", "etcpasswd.torvin" },
        { "  .hidden. ", "hidden.torvin" },
        { "a\tb", "ab.torvin" },
        { "C:x", "Cx.torvin" },
    };
    for (const auto& [typed, expected] : cases)
    {
        const auto file = PluginSettingState::presetFileInFolder (folder, typed, ".torvin");
        EXPECT_EQ (file, folder.getChildFile (expected)) << typed;
        // The parent is compared as well: a typed separator may neither leave the folder nor open
        // a subfolder.
        EXPECT_EQ (file.getParentDirectory(), folder) << typed;
    }

    // Nothing is left of these once separators, dots and blanks are gone, and a bare extension is
    // no name, so the answer is an empty juce::File.
    for (auto* unusable : { "", "..", ".", "/", " ... ", "\\" })
        EXPECT_EQ (PluginSettingState::presetFileInFolder (folder, unusable, ".torvin"), juce::File()) << unusable;
    EXPECT_EQ (PluginSettingState::presetFileInFolder (juce::File(), "name", ".torvin"), juce::File());
    // The extension may be passed without its dot, which is then added: "shape" and "mpeshape"
    // give "shape.mpeshape".
    EXPECT_EQ (PluginSettingState::presetFileInFolder (folder, "shape", "mpeshape"), folder.getChildFile ("shape.mpeshape"));

    // The framework's 128 characters count the name, not a typed extension.
    const auto longest = juce::String::repeatedString ("a", 128);
    // Both inputs must end at the same file. If the 135 characters of the second were limited as a
    // whole, letters of the name would be lost.
    for (const auto& typed : { longest, longest + ".torvin" })
        EXPECT_EQ (PluginSettingState::presetFileInFolder (folder, typed, ".torvin"), folder.getChildFile (longest + ".torvin"))
            << typed.length();
}

TEST (PresetFileNames, ExtensionsMatchWithoutRegardToCase)
{
    struct Case
    {
        const char* path;
        // May be given with or without its leading dot.
        const char* extension;
        bool matches;
    };
    // The whole last extension has to match: ".torvin.bak" and ".torvinmfx" fail, and so do a file
    // merely called "torvin" and an extension that belongs to the folder.
    const Case cases[] = {
        { "/p/a.torvin", ".torvin", true },
        { "/p/a.TORVIN", ".torvin", true },
        { "/p/a.Torvin", "torvin", true },
        { "/p/a.torvin.bak", ".torvin", false },
        { "/p/a.torvinmfx", ".torvin", false },
        { "/p/torvin", ".torvin", false },
        { "/p.torvin/a", ".torvin", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PluginSettingState::hasExtension (juce::File (c.path), c.extension), c.matches) << c.path;

    EXPECT_EQ (PluginSettingState::presetNameOf (juce::File ("/p/My Bass.torvin")), "My Bass");
    EXPECT_EQ (PluginSettingState::presetNameOf (juce::File ("/p/a.b.torvin")), "a.b");
}
