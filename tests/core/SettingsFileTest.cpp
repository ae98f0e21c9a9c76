/*
 * Tests how PluginSettingState reads and writes its settings file, by putting known keys on disk,
 * loading them into a fresh state and looking at what a save leaves. The fixture removes the file
 * before and after each test, so no test sees another's keys. writeSettings() and readSettings()
 * use a PropertiesFile of their own, past the class under test, so a wrong key or format shows up
 * where a plain round trip would hide it. A state has to be loaded before it can be saved.
 */
#include <gtest/gtest.h>

#include "support/TemporaryHome.h"
#include "core/PluginSettingState.h"

#include <cstdlib>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace
{
using KeyValues = std::vector<std::pair<juce::String, juce::String>>;

// The helpers are static, as they share nothing but the file on disk. The lambdas in the case
// table further down can therefore call documents() without capturing the fixture.
struct SettingsFile : public ::testing::Test
{
    void SetUp() override { PluginSettingState::getSettingsOptions().getDefaultFile().deleteFile(); }
    void TearDown() override { PluginSettingState::getSettingsOptions().getDefaultFile().deleteFile(); }

    static juce::File settingsFile() { return PluginSettingState::getSettingsOptions().getDefaultFile(); }

    // Adds to what the file holds, since PropertiesFile reads an existing file first. Keys from an
    // earlier call in the same test stay unless they are set again.
    static void writeSettings (const KeyValues& values)
    {
        juce::PropertiesFile props (PluginSettingState::getSettingsOptions());
        for (const auto& [key, value] : values)
            props.setValue (key, value);
        // ASSERT_TRUE leaves just this helper, so after a failed save the calling test still goes
        // on.
        ASSERT_TRUE (props.save());
    }

    // Call this again after each save: a PropertiesFile reads the disk when it is built, and one
    // kept from before would show the old values.
    static std::unique_ptr<juce::PropertiesFile> readSettings()
    {
        return std::make_unique<juce::PropertiesFile> (PluginSettingState::getSettingsOptions());
    }

    // Loading also unlocks saving, as saveSettings() returns false on a state that was never
    // loaded.
    static std::unique_ptr<PluginSettingState> loaded()
    {
        auto state = std::make_unique<PluginSettingState>();
        state->loadSettings();
        return state;
    }

    static juce::String documents (const char* child) { return torvin_test::temporaryDocuments().getChildFile (child).getFullPathName(); }
};
} // namespace

TEST_F (SettingsFile, LivesInTheConfigFolderUnderTheMakersName)
{
    const auto expected = torvin_test::temporaryConfigHome().getChildFile ("Vastrel/TORVIN.ini");
    EXPECT_EQ (settingsFile(), expected);

    auto state = loaded();
    EXPECT_EQ (state->getSettingsFile(), expected);
    state->saveSettings();
    EXPECT_TRUE (expected.existsAsFile());

    // Written as the framework's XML properties file.
    auto xml = juce::parseXML (expected);
    // parseXML() gives null for a file that is no XML, so the test has to stop here before the tag
    // is read.
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PROPERTIES"));
}

TEST_F (SettingsFile, WithoutXdgConfigHomeTheFolderIsDotConfigInTheHome)
{
    // Copied at once, because the text getenv() points to may not outlive the changes to the
    // environment below.
    const juce::String saved = std::getenv ("XDG_CONFIG_HOME");
    unsetenv ("XDG_CONFIG_HOME");
    const auto folder = PluginSettingState::getSettingsFolder();
    // The XDG convention asks for an absolute path, so a relative one is treated as if the
    // variable were unset.
    setenv ("XDG_CONFIG_HOME", "relative/path", 1);
    const auto relativeIgnored = PluginSettingState::getSettingsFolder();
    // Put back before the checks run: the variable belongs to the whole process, and later tests
    // look for their settings there.
    setenv ("XDG_CONFIG_HOME", saved.toRawUTF8(), 1);

    EXPECT_EQ (folder, torvin_test::temporaryHome().getChildFile (".config/Vastrel"));
    EXPECT_EQ (relativeIgnored, folder);
}

TEST_F (SettingsFile, NoFileGivesEveryDefaultAndASaveWritesEveryKey)
{
    auto state = loaded();

    EXPECT_EQ (state->presetLocation.toString(), documents ("Vastrel/TORVIN/TORVIN Synth"));
    EXPECT_EQ (state->midiFxPresetFolder, documents ("Vastrel/TORVIN/TORVIN MidiFX"));
    EXPECT_EQ (state->audioFxPresetFolder, documents ("Vastrel/TORVIN/TORVIN AudioFX"));
    EXPECT_EQ (state->scalePresetFolder, documents ("Vastrel/TORVIN/TORVIN Scale"));
    EXPECT_EQ (state->arpPresetFolder, documents ("Vastrel/TORVIN/TORVIN Arp"));
    EXPECT_EQ (state->kelmarkPresetFolder, documents ("Vastrel/Kelmark3"));
    EXPECT_EQ (state->shapePresetFolder, documents ("Vastrel/TORVIN/TORVIN MPE"));
    EXPECT_EQ (state->getWindowSize(), std::make_pair (1140, 650));
    EXPECT_EQ (state->windowScale, 1.0f);
    EXPECT_TRUE (state->resizeRightCorner);
    EXPECT_FALSE (state->openGlOn);
    EXPECT_EQ (state->skinMode, 0);
    // Entries count from 0, while the keys in the file count from 1: entry 0 is midimap1 and entry
    // 127 is midimap128.
    for (int n = 0; n < PluginSettingState::numControllers; ++n)
        EXPECT_TRUE (state->getMidiCcEntry (n).isEmpty()) << n;
    EXPECT_EQ ((int) state->midiMapStateTree["midimap_tp"], 60);
    EXPECT_EQ ((int) state->midiMapStateTree["midimap_snap"], 36);
    EXPECT_EQ ((int) state->midiMapStateTree["midimap_trig"], 48);
    EXPECT_FALSE (state->popupValueDisplay);
    EXPECT_FALSE (state->topBarValueDisplay);
    EXPECT_EQ (state->modPanelPosition, 0);
    EXPECT_TRUE (state->defaultPresetAuthor.toString().isEmpty());
    // No folder is created at start-up.
    EXPECT_FALSE (torvin_test::temporaryDocuments().getChildFile ("Vastrel").exists());

    state->saveSettings();
    auto props = readSettings();
    const auto keys = props->getAllProperties().getAllKeys();
    // The 128 controller keys and 20 others make 148. The positions below rest on the order of
    // writing: 17 keys come before midimap1, and modpanelpos is the last at 147. A key that is
    // added or moved has to be followed here.
    EXPECT_EQ (keys.size(), 20 + 128);
    EXPECT_EQ (keys[0], "presetLocation");
    EXPECT_EQ (keys[17], "midimap1");
    EXPECT_EQ (keys[147], "modpanelpos");
    // With no bookmarks in the tree the save leaves this key out, so it is not among the 148.
    EXPECT_FALSE (props->containsKey ("vecbookmarks"));
    // Switches are stored as the digits 0 and 1, not as words.
    EXPECT_EQ (props->getValue ("openglonoff"), "0");
    EXPECT_EQ (props->getValue ("resize_rightcorner"), "1");
    EXPECT_EQ (props->getValue ("window_width"), "1140");
    EXPECT_EQ (props->getValue ("midimap_snap"), "36");
    EXPECT_EQ (props->getValue ("presetLocation_kelmark"), documents ("Vastrel/Kelmark3"));
}

TEST_F (SettingsFile, StoredValuesAreClampedAndInterpreted)
{
    struct Case
    {
        const char* key;
        // Kept as text, so a case can also hold what is no usable number, such as "nan" or "junk".
        const char* stored;
        std::function<bool (const PluginSettingState&)> check;
    };
    // The scale is held between 0.4 and 8.0, so "0.25" gives 0.4 and "12" gives 8.0, but "nan" and
    // "inf" fall back to 1.0 instead of a limit. The skin is held between 0 and 18, and "junk"
    // reads as 0. For the two value displays "1" means on, while "2" counts as off.
    const Case cases[] = {
        { "window_scalefactor", "0.25", [] (auto& s) { return s.windowScale == 0.4f; } },
        { "window_scalefactor", "12", [] (auto& s) { return s.windowScale == 8.0f; } },
        { "window_scalefactor", "1.5", [] (auto& s) { return s.windowScale == 1.5f; } },
        { "window_scalefactor", "nan", [] (auto& s) { return s.windowScale == 1.0f; } },
        { "window_scalefactor", "inf", [] (auto& s) { return s.windowScale == 1.0f; } },
        { "skinmode", "25", [] (auto& s) { return s.skinMode == 18; } },
        { "skinmode", "-3", [] (auto& s) { return s.skinMode == 0; } },
        { "skinmode", "7", [] (auto& s) { return s.skinMode == 7; } },
        { "skinmode", "junk", [] (auto& s) { return s.skinMode == 0; } },
        { "popupvaldisp", "2", [] (auto& s) { return ! s.popupValueDisplay; } },
        { "popupvaldisp", "1", [] (auto& s) { return s.popupValueDisplay; } },
        { "topbarvaldisp", "2", [] (auto& s) { return ! s.topBarValueDisplay; } },
        { "topbarvaldisp", "1", [] (auto& s) { return s.topBarValueDisplay; } },
        { "modpanelpos", "1", [] (auto& s) { return s.modPanelPosition == 1; } },
        // Only 1 means the float window; anything else is the bottom right.
        { "modpanelpos", "5", [] (auto& s) { return s.modPanelPosition == 0; } },
        { "modpanelpos", "-1", [] (auto& s) { return s.modPanelPosition == 0; } },
        { "openglonoff", "1", [] (auto& s) { return s.openGlOn; } },
        { "resize_rightcorner", "0", [] (auto& s) { return ! s.resizeRightCorner; } },
        { "midimap12", "synth_filter1_cf", [] (auto& s) { return s.getMidiCcEntry (11) == "synth_filter1_cf" && s.getMidiCcEntry (12).isEmpty(); } },
        { "midimap_trig", "50", [] (auto& s) { return (int) s.midiMapStateTree["midimap_trig"] == 50; } },
        { "defpresetauthor", "Ana", [] (auto& s) { return s.defaultPresetAuthor.toString() == "Ana"; } },
        { "presetLocation", "/presets/synth", [] (auto& s) { return s.presetLocation.toString() == "/presets/synth"; } },
        { "presetLocation_mpe", "/presets/mpe", [] (auto& s) { return s.shapePresetFolder == "/presets/mpe"; } },
        // An empty stored folder keeps the default folder.
        { "presetLocation", "", [] (auto& s) { return s.presetLocation.toString() == documents ("Vastrel/TORVIN/TORVIN Synth"); } },
        { "presetLocation_arp", "", [] (auto& s) { return s.arpPresetFolder == documents ("Vastrel/TORVIN/TORVIN Arp"); } },
    };

    for (const auto& c : cases)
    {
        // The file is not cleared between cases, so keys of earlier rows are still in it. A check
        // should look just at what its own key controls.
        writeSettings ({ { c.key, c.stored } });
        auto state = loaded();
        EXPECT_TRUE (c.check (*state)) << c.key << " = " << c.stored;
    }
}

TEST_F (SettingsFile, WindowSizeIsTakenOnlyWithANewWidth)
{
    struct Case
    {
        const char* width;
        const char* height;
        std::pair<int, int> expected;
    };
    // A stored size is taken as a pair or not at all. 1140 is the default width, so "1140" with
    // "700" keeps the height of 650. With "1300" a height of 800 is taken, but -5 or 99999999
    // throws the width away as well.
    const Case cases[] = {
        { "1140", "700", { 1140, 650 } },
        { "1300", "800", { 1300, 800 } },
        { "0", "500", { 1140, 650 } },
        { "1300", "-5", { 1140, 650 } },
        { "1300", "99999999", { 1140, 650 } },
    };
    for (const auto& c : cases)
    {
        // Both keys are written for each case, so nothing of the previous size is left in the
        // file.
        writeSettings ({ { "window_width", c.width }, { "window_height", c.height } });
        auto state = loaded();
        EXPECT_EQ (state->getWindowSize(), c.expected) << c.width << " x " << c.height;
    }
}

TEST_F (SettingsFile, RoundTripKeepsEveryKeyAndForeignKeys)
{
    // The class does not know this key. A save that built the file anew instead of updating it
    // would drop it.
    writeSettings ({ { "someone_elses_key", "kept" } });
    {
        // The inner scope destroys this state before the file is read again, so the second one can
        // get its values from the disk alone.
        auto state = loaded();
        state->presetLocation = "/p/synth";
        state->openGlOn = true;
        // The width has to differ from the current 1140, or the new height would not be taken
        // either.
        state->setWindowSize (1500, 900);
        state->windowScale = 1.25f;
        state->resizeRightCorner = false;
        state->midiMapStateTree.setProperty ("midimap_tp", 61, nullptr);
        state->kelmarkPresetFolder = "/p/k";
        state->shapePresetFolder = "/p/mpe";
        state->midiFxPresetFolder = "/p/mfx";
        state->audioFxPresetFolder = "/p/afx";
        state->scalePresetFolder = "/p/scale";
        state->arpPresetFolder = "/p/arp";
        state->skinMode = 12;
        state->defaultPresetAuthor = "Someone";
        // The two ends of the map, so that a shift between entries and keys shows.
        state->setMidiCcEntry (0, "synth_mastervol");
        state->setMidiCcEntry (127, "lfo1_rate");
        state->popupValueDisplay = true;
        state->topBarValueDisplay = true;
        state->modPanelPosition = 1;
        // Bookmarks are saved together as one XML element under vecbookmarks, not as a key for
        // each property.
        state->vecBookmarksTree.setProperty ("lastdir", "/waves", nullptr);
        state->vecBookmarksTree.setProperty ("bookmark1", "/waves/a", nullptr);
        state->saveSettings();
    }

    auto props = readSettings();
    EXPECT_EQ (props->getValue ("someone_elses_key"), "kept");
    // Read from the file itself: a shift made both in saving and in loading would cancel out in
    // the reload below.
    EXPECT_EQ (props->getValue ("midimap1"), "synth_mastervol");
    EXPECT_EQ (props->getValue ("midimap128"), "lfo1_rate");
    EXPECT_EQ (props->getValue ("popupvaldisp"), "1");

    auto state = loaded();
    EXPECT_EQ (state->presetLocation.toString(), "/p/synth");
    EXPECT_TRUE (state->openGlOn);
    EXPECT_EQ (state->getWindowSize(), std::make_pair (1500, 900));
    EXPECT_EQ (state->windowScale, 1.25f);
    EXPECT_FALSE (state->resizeRightCorner);
    EXPECT_EQ ((int) state->midiMapStateTree["midimap_tp"], 61);
    EXPECT_EQ (state->kelmarkPresetFolder, "/p/k");
    EXPECT_EQ (state->shapePresetFolder, "/p/mpe");
    EXPECT_EQ (state->midiFxPresetFolder, "/p/mfx");
    EXPECT_EQ (state->audioFxPresetFolder, "/p/afx");
    EXPECT_EQ (state->scalePresetFolder, "/p/scale");
    EXPECT_EQ (state->arpPresetFolder, "/p/arp");
    EXPECT_EQ (state->skinMode, 12);
    EXPECT_EQ (state->defaultPresetAuthor.toString(), "Someone");
    EXPECT_EQ (state->getMidiCcEntry (0), "synth_mastervol");
    EXPECT_EQ (state->getMidiCcEntry (127), "lfo1_rate");
    EXPECT_TRUE (state->popupValueDisplay);
    EXPECT_TRUE (state->topBarValueDisplay);
    EXPECT_EQ (state->modPanelPosition, 1);
    EXPECT_EQ (state->vecBookmarksTree["lastdir"].toString(), "/waves");
    EXPECT_EQ (state->vecBookmarksTree["bookmark1"].toString(), "/waves/a");
}

TEST_F (SettingsFile, LoadReplacesTheWholeControllerMap)
{
    writeSettings ({ { "midimap5", "synth_mastervol" } });
    PluginSettingState state;
    // Set before the load to show that entries missing from the file are emptied. What remains is
    // midimap5, which is entry 4.
    state.setMidiCcEntry (3, "lfo1_rate");
    state.loadSettings();
    EXPECT_TRUE (state.getMidiCcEntry (3).isEmpty());
    EXPECT_EQ (state.getMidiCcEntry (4), "synth_mastervol");
}

TEST_F (SettingsFile, VecBookmarksFollowTheStoredElement)
{
    {
        PluginSettingState state;
        state.loadSettings();
        state.vecBookmarksTree.setProperty ("bookmark1", "/a", nullptr);
        state.saveSettings();

        // A save without bookmarks leaves the stored value alone.
        state.vecBookmarksTree.removeAllProperties (nullptr);
        state.saveSettings();
    }
    // getXmlValue() hands back an element of its own, so it outlives the temporary PropertiesFile
    // it came from.
    auto stored = readSettings()->getXmlValue ("vecbookmarks");
    ASSERT_NE (stored, nullptr);
    EXPECT_TRUE (stored->hasTagName ("VecBookmarks"));
    EXPECT_EQ (stored->getStringAttribute ("bookmark1"), "/a");

    // Properties the stored element lacks are removed.
    PluginSettingState state;
    state.vecBookmarksTree.setProperty ("lastdir", "/old", nullptr);
    state.loadSettings();
    EXPECT_FALSE (state.vecBookmarksTree.hasProperty ("lastdir"));
    EXPECT_EQ (state.vecBookmarksTree["bookmark1"].toString(), "/a");

    // Text that is no XML leaves the tree without properties.
    writeSettings ({ { "vecbookmarks", "not <xml" } });
    PluginSettingState later;
    later.vecBookmarksTree.setProperty ("lastdir", "/old", nullptr);
    later.loadSettings();
    // Neither the "lastdir" set by hand nor the "bookmark1" of the earlier file may be left.
    EXPECT_EQ (later.vecBookmarksTree.getNumProperties(), 0);
}

TEST_F (SettingsFile, SettersSaveOnlyOnChange)
{
    auto state = loaded();
    // 1.0 is the scale already in use. The fixture removed the file and loading creates none, so
    // its absence proves that nothing was written.
    state->setWindowScale (1.0f);
    EXPECT_FALSE (settingsFile().exists());

    state->setWindowScale (1.5f);
    EXPECT_EQ (readSettings()->getDoubleValue ("window_scalefactor"), 1.5);

    // NaN compares unequal to everything, itself included, so a plain test for a change would let
    // it through. It has to be turned away separately.
    state->setWindowScale (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (state->windowScale, 1.5f);

    state->setResizeCorner (false);
    // The fallback is true, so the check fails if the key was never written.
    EXPECT_FALSE (readSettings()->getBoolValue ("resize_rightcorner", true));

    // A new height alone is not taken; the size is saved with the next save.
    state->setWindowSize (1140, 900);
    EXPECT_EQ (state->getWindowSize(), std::make_pair (1140, 650));
    // A new width lets the pair through, and it shows in getWindowSize() before anything is saved.
    state->setWindowSize (1200, 700);
    EXPECT_EQ (state->getWindowSize(), std::make_pair (1200, 700));
    state->saveSettings();
    EXPECT_EQ (readSettings()->getIntValue ("window_height"), 700);
}

TEST_F (SettingsFile, SaveBeforeLoadWritesNothing)
{
    // Loading is left out on purpose. Without this rule a state that never read the file could put
    // defaults over the user's settings.
    PluginSettingState state;
    EXPECT_FALSE (state.saveSettings());
    EXPECT_FALSE (settingsFile().exists());
}

TEST_F (SettingsFile, SaveReportsWhetherTheFileWasWritten)
{
    auto state = loaded();
    EXPECT_TRUE (state->saveSettings());

    // A folder in the file's place cannot be replaced: the save says so
    // (a read-only folder would not stop a test run as root).
    ASSERT_TRUE (settingsFile().deleteFile());
    ASSERT_TRUE (settingsFile().createDirectory());
    // A changed value gives the save something to write, so a failure cannot hide behind unchanged
    // settings.
    state->popupValueDisplay = ! state->popupValueDisplay;
    // The result is held until the folder is removed, so the path is free again for later tests
    // before the check is made.
    const bool saved = state->saveSettings();
    EXPECT_TRUE (settingsFile().deleteRecursively());
    EXPECT_FALSE (saved);
}

TEST_F (SettingsFile, WindowSizeFallsBackToTheDefaultWithoutAWidth)
{
    PluginSettingState state;
    // Set directly, past setWindowSize(), to reach a state without a width. The height of 10 is
    // then ignored too, and the default pair comes back whole.
    state.windowWidth = 0;
    state.windowHeight = 10;
    EXPECT_EQ (state.getWindowSize(), std::make_pair (1140, 650));
}
