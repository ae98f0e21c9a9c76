/*
 * Checks the moving of files into a freedesktop.org trash folder: the file lands in files/, its
 * record in info/, and a failed move leaves the original where it was. The fixture gives each test
 * a scratch folder holding a source folder, while data/Trash is only named, so the code under test
 * has to create it. The last two tests need no fixture; they check path encoding and how the home
 * trash follows XDG_DATA_HOME, an environment variable of the whole process that the test puts
 * back at its end.
 */
#include <gtest/gtest.h>

#include "platform/FreedesktopTrash.h"

#include <cstdlib>

namespace
{
struct TrashFolder : public ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (base.getFile().createDirectory().wasOk());
        // The space in this name makes the recorded path need encoding; the first test looks for
        // it as My%20Presets.
        source = base.getFile().getChildFile ("My Presets");
        source.createDirectory();
    }

    void TearDown() override { base.getFile().deleteRecursively(); }

    juce::File file (const juce::String& name, const juce::String& text = "preset")
    {
        auto f = source.getChildFile (name);
        f.replaceWithText (text);
        return f;
    }

    // Splits each line at its first "=", so a value that holds further "=" signs stays whole. The
    // first line is the group header and has no key, so it is stored under "header".
    static juce::StringPairArray readRecord (const juce::File& record)
    {
        juce::StringPairArray values;
        juce::StringArray lines;
        lines.addLines (record.loadFileAsString());
        values.set ("header", lines[0]);
        for (const auto& line : lines)
            if (line.contains ("="))
                values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
        return values;
    }

    // TemporaryFile only picks an unused name, which leaves SetUp free to create a directory
    // there.
    juce::TemporaryFile base { "trash" };
    juce::File source;
    juce::File trashFolder () const { return base.getFile().getChildFile ("data/Trash"); }
};
} // namespace

TEST_F (TrashFolder, MovesTheFileAndWritesItsRecord)
{
    const auto preset = file ("Pad 1.torvin", "<TORVIN/>");
    const auto before = juce::Time::getCurrentTime();
    const auto outcome = FreedesktopTrash (trashFolder()).moveToTrash (preset);

    ASSERT_TRUE (outcome.moved) << outcome.error;
    EXPECT_FALSE (preset.exists());
    EXPECT_EQ (outcome.trashedFile, trashFolder().getChildFile ("files/Pad 1.torvin"));
    EXPECT_EQ (outcome.trashedFile.loadFileAsString(), "<TORVIN/>");
    EXPECT_EQ (outcome.infoFile, trashFolder().getChildFile ("info/Pad 1.torvin.trashinfo"));

    const auto record = readRecord (outcome.infoFile);
    EXPECT_EQ (record["header"], "[Trash Info]");
    EXPECT_EQ (record["Path"], FreedesktopTrash::encodePath (preset.getFullPathName()));
    EXPECT_TRUE (record["Path"].contains ("My%20Presets/Pad%201.torvin"));
    const auto date = record["DeletionDate"];
    ASSERT_EQ (date.length(), 19) << date;
    // Date and time run from year to second in fixed-width fields, so comparing the texts compares
    // the times. The second taken off allows for the record holding whole seconds only.
    EXPECT_GE (date, FreedesktopTrash::deletionDate (before - juce::RelativeTime::seconds (1)));

    // Only the moved file and its record: no temporary files left behind.
    EXPECT_EQ (trashFolder().getChildFile ("info").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    EXPECT_EQ (trashFolder().getChildFile ("files").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (TrashFolder, SameNameTwiceGetsAFreeName)
{
    const FreedesktopTrash trash (trashFolder());
    const auto first = trash.moveToTrash (file ("Bass.torvin", "one"));
    const auto second = trash.moveToTrash (file ("Bass.torvin", "two"));

    ASSERT_TRUE (first.moved && second.moved);
    // The number goes before the extension, so the trashed file keeps its type; the record's name
    // is that full new name plus .trashinfo.
    EXPECT_EQ (second.trashedFile.getFileName(), "Bass.2.torvin");
    EXPECT_EQ (second.infoFile.getFileName(), "Bass.2.torvin.trashinfo");
    EXPECT_EQ (first.trashedFile.loadFileAsString(), "one");
    EXPECT_EQ (second.trashedFile.loadFileAsString(), "two");
}

TEST_F (TrashFolder, FailureLeavesTheFileAndNoRecord)
{
    // The trash cannot be created where a plain file stands.
    base.getFile().getChildFile ("data").createDirectory();
    trashFolder().replaceWithText ("not a folder");
    const auto preset = file ("Keys.torvin", "keep me");
    const auto outcome = FreedesktopTrash (trashFolder()).moveToTrash (preset);

    EXPECT_FALSE (outcome.moved);
    EXPECT_TRUE (outcome.error.isNotEmpty());
    EXPECT_EQ (preset.loadFileAsString(), "keep me");

    // A file that is gone is reported, not recorded.
    trashFolder().deleteFile();
    // With the blocking file deleted the trash could be created, so only the missing source can
    // make this move fail.
    const auto gone = FreedesktopTrash (trashFolder()).moveToTrash (source.getChildFile ("Gone.torvin"));
    EXPECT_FALSE (gone.moved);
    EXPECT_EQ (trashFolder().getChildFile ("info").getNumberOfChildFiles (juce::File::findFiles), 0);
}

TEST (FreedesktopTrashPaths, EncodesEverythingButUnreservedCharacters)
{
    const std::pair<const char*, const char*> cases[] = {
        { "/home/a/b.torvin", "/home/a/b.torvin" },
        { "/x/with space", "/x/with%20space" },
        { "/x/100%", "/x/100%25" },
        { "/x/a#b?c", "/x/a%23b%3Fc" },
        { "/x/caf\xc3\xa9", "/x/caf%C3%A9" },
    };
    for (const auto& [path, encoded] : cases)
        EXPECT_EQ (FreedesktopTrash::encodePath (juce::String (juce::CharPointer_UTF8 (path))), encoded) << path;
}

TEST (FreedesktopTrashPaths, HomeTrashFollowsXdgDataHome)
{
    // Copied into a String at once, because setenv may invalidate the pointer getenv returned. An
    // unset variable is kept as an empty text.
    const juce::String saved = std::getenv ("XDG_DATA_HOME") != nullptr ? std::getenv ("XDG_DATA_HOME") : "";
    setenv ("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    EXPECT_EQ (FreedesktopTrash::homeTrash(), juce::File ("/tmp/xdg-data/Trash"));
    // The XDG rules accept absolute paths only, so a relative value counts as unset and the
    // default below the home directory applies.
    setenv ("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ (FreedesktopTrash::homeTrash(),
               juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Trash"));
    if (saved.isEmpty())
        unsetenv ("XDG_DATA_HOME");
    else
        setenv ("XDG_DATA_HOME", saved.toRawUTF8(), 1);
}
