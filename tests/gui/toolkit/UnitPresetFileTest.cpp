#include <gtest/gtest.h>

#include "gui/support/TestRackUnits.h"

// Unit presets of the scaler and the arpeggiator: the file a save writes and
// what a load makes current.
namespace
{
struct UnitPresetFiles : public ::testing::Test
{
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("torvin-unit-presets-" + juce::String::toHexString (juce::Random().nextInt64()));
        folder.createDirectory();
        unit.isAudioRack = false;
        unit.unitId = VxMidiFxPanelBase::scalerUnit;
        unit.presetExtension = ".torvinscale";
        unit.presetFolder = folder.getFullPathName();
    }

    void TearDown() override { folder.deleteRecursively(); }

    int listed (const juce::File& f)
    {
        juce::PopupMenu menu;
        unit.scanUnitPresets (menu, folder.getFullPathName());
        return unit.presetFiles.indexOf (f.getFullPathName());
    }

    juce::File folder;
    torvin_test::TestUnit unit;
};

TEST_F (UnitPresetFiles, CancelledFolderChooserKeepsTheFolder)
{
    juce::FileChooser chooser ("x");
    unit.onUnitPresetFolderChosen (chooser); // no results: dismissed
    EXPECT_EQ (unit.presetFolder, folder.getFullPathName());
}

// A name typed without its extension whose completed file exists is asked
// about; the file stays as it is until the answer.
TEST_F (UnitPresetFiles, OverwriteIsAskedAboutTheCompletedName)
{
    const auto existing = folder.getChildFile ("Major.torvinscale");
    ASSERT_TRUE (existing.replaceWithText ("keep"));
    unit.amount = 0.75;

    unit.saveUnitPresetAs (folder.getChildFile ("Major"));
    EXPECT_EQ (existing.loadFileAsString(), "keep");
    EXPECT_EQ (unit.pendingOverwrite, existing);

    unit.handleSaveChoice (0);
    EXPECT_TRUE (existing.loadFileAsString().contains ("amount=\"0.75\""));
}

// A question left unanswered does not decide a later one: "Save" over the
// current preset, confirmed, writes that preset and not the file the earlier
// question was about.
TEST_F (UnitPresetFiles, OverwriteAnswerIsAboutTheLatestQuestion)
{
    const auto other = folder.getChildFile ("Major.torvinscale");
    const auto current = folder.getChildFile ("Minor.torvinscale");
    ASSERT_TRUE (other.replaceWithText ("keep"));
    ASSERT_TRUE (current.replaceWithText ("old"));
    unit.saveUnitPresetAs (folder.getChildFile ("Major"));
    ASSERT_EQ (unit.pendingOverwrite, other);

    unit.currentPresetFile = current.getFullPathName();
    ASSERT_GE (listed (current), 0);
    unit.amount = 0.5;
    unit.handleUnitMenuResult (VxMidiFxPanelBase::saveItemId);
    unit.handleSaveChoice (0);
    EXPECT_EQ (other.loadFileAsString(), "keep");
    EXPECT_TRUE (current.loadFileAsString().contains ("amount=\"0.5\""));
}

TEST_F (UnitPresetFiles, SaveReplacesTheFileOnlyWhenTheNewOneIsWritten)
{
    const auto file = folder.getChildFile ("Minor.torvinscale");
    ASSERT_TRUE (file.replaceWithText ("old"));
    unit.currentPresetFile = file.getFullPathName();
    unit.amount = 0.25;
    unit.saveUnitPreset (VxMidiFxPanelBase::saveItemId);
    EXPECT_TRUE (file.loadFileAsString().contains ("amount=\"0.25\""));

    // A target that cannot be replaced (a folder of that name) keeps what is there.
    const auto blocked = folder.getChildFile ("Blocked.torvinscale");
    blocked.createDirectory();
    EXPECT_FALSE (VxMidiFxPanelBase::writeUnitPreset (*unit.getUnitState ("Blocked"), blocked));
    EXPECT_TRUE (blocked.isDirectory());
}
} // namespace
