/*
 * Builds preset menus from small folder trees on disk and checks their order, numbering and
 * lookups. Building the menu also fills the handler's file list, and the menu ids are one-based
 * positions in it. Index lookup and stepping work from that list, so a menu must be built before
 * they can find anything, and 0 is left free to mean that there is no target.
 */
#include <gtest/gtest.h>

#include "gui/editor/TorvinAudioProcessorEditor.h"
#include "support/HostileFiles.h"

namespace
{
struct Recorder : public VxMainMenuHandler
{
    void handleMenuCommand (int id) override { ids.add (id); }
    juce::Array<int> ids;
};

struct PresetFolders : public ::testing::Test
{
    // The temporary file object merely picks an unused path; the directory itself has to be made
    // here.
    void SetUp() override { root.getFile().createDirectory(); }

    juce::File make (const juce::String& relative)
    {
        auto f = root.getFile().getChildFile (relative);
        // The folders come first, since the file cannot be written into a directory that does not
        // exist.
        f.getParentDirectory().createDirectory();
        f.replaceWithText ("<TORVIN/>");
        return f;
    }

    juce::String path (const juce::String& relative) const { return root.getFile().getChildFile (relative).getFullPathName(); }

    // The menu's structure as "text[id]" or "text{...}" for submenus, ticks as "*".
    static juce::String describe (const juce::PopupMenu& menu)
    {
        juce::StringArray parts;
        // The iterator stays on one level by default, so submenus are reached by the recursive
        // call below and their nesting shows in the text.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.subMenu != nullptr)
                parts.add (item.text + "{" + describe (*item.subMenu) + "}");
            else
                parts.add (item.text + (item.isTicked ? "*" : "") + "[" + juce::String (item.itemID) + "]");
        }
        return parts.joinIntoString (",");
    }

    juce::TemporaryFile root;
    Recorder handler;
};

// Numbering runs depth first with subfolders ahead of files, so deep gets 1 although A and b lie
// one level higher. A case-sensitive sort would put bass2 after Leads. Other file types, hidden
// folders and files directly in the root take no number.
TEST_F (PresetFolders, FoldersFirstCaseInsensitiveAndRootFilesLeftOut)
{
    make ("Leads/Lead.torvin");
    make ("bass2/x.torvin");
    make ("Bass/Sub/deep.torvin");
    make ("Bass/b.torvin");
    make ("Bass/A.torvin");
    make ("Bass/My.Pad.torvin");
    make ("Bass/notes.txt");
    make ("Bass/.hidden/secret.torvin");
    make ("Root.torvin");

    const auto menu = handler.buildPresetFolderMenu (root.getFile().getFullPathName(), path ("Bass/b.torvin"));
    EXPECT_EQ (describe (menu), "Bass{Sub{deep[1]},A[2],b*[3],My.Pad[4]},bass2{x[5]},Leads{Lead[6]}");
    ASSERT_EQ (handler.presetFileList.size(), 6u);
    // Menu id 3 is list entry 2, the offset of one that the lookups have to undo.
    EXPECT_EQ (handler.presetFileList[2], path ("Bass/b.torvin"));
    EXPECT_TRUE (handler.currentFileFound);
}

// Links back up the tree or to a listed folder end the walk there: the menu
// builds and lists each preset once.
TEST_F (PresetFolders, LinksListEachPresetOnce)
{
    make ("Bass/b.torvin");
    make ("Bass/Sub/deep.torvin");
    // Relative targets start from the link's own folder, so this link and the next both lead to
    // the root. A failed link must stop the test, as without the loops the expected menu would
    // prove nothing.
    ASSERT_TRUE (torvin_test::linkTo (root.getFile().getChildFile ("Bass/Sub/up"), "../.."));
    ASSERT_TRUE (torvin_test::linkTo (root.getFile().getChildFile ("Bass/back"), ".."));
    // Bass sorts ahead of Leads, so the real folder is listed and the link to it adds no second
    // submenu.
    ASSERT_TRUE (torvin_test::linkTo (root.getFile().getChildFile ("Leads"), "Bass"));

    const auto menu = handler.buildPresetFolderMenu (root.getFile().getFullPathName(), {});
    EXPECT_EQ (describe (menu), "Bass{Sub{deep[1]},b[2]}");
    EXPECT_EQ (handler.presetFileList.size(), 2u);
}

TEST_F (PresetFolders, EmptyOrMissingRootListsNothing)
{
    // Three roots without menu entries are tried in turn: an empty path, a folder that is not
    // there, and one whose only preset lies directly in the root.
    EXPECT_EQ (describe (handler.buildPresetFolderMenu ({}, {})), "");
    EXPECT_EQ (describe (handler.buildPresetFolderMenu (path ("missing"), {})), "");
    make ("Only.torvin");
    EXPECT_EQ (describe (handler.buildPresetFolderMenu (root.getFile().getFullPathName(), {})), "");
    EXPECT_TRUE (handler.presetFileList.empty());
    // With an empty list neither direction has a target. Direction 1 steps forward and 0 steps
    // back.
    EXPECT_EQ (handler.stepTarget ({}, 1), 0);
    EXPECT_EQ (handler.stepTarget ({}, 0), 0);
}

TEST_F (PresetFolders, IndexLooksUpOnlyExistingFiles)
{
    make ("P/a.torvin");
    auto b = make ("P/b.torvin");
    // The menu itself is not needed here; the call is made to fill the file list.
    handler.buildPresetFolderMenu (root.getFile().getFullPathName(), {});

    EXPECT_EQ (handler.getPresetFileForIndex (1, {}), path ("P/a.torvin"));
    // Ids 0 and 3 lie on either side of the two valid ones and give an empty path.
    EXPECT_EQ (handler.getPresetFileForIndex (0, {}), "");
    EXPECT_EQ (handler.getPresetFileForIndex (3, {}), "");
    // The file goes after the list was built, so its entry is still there; the lookup has to check
    // the disk at the time of the call.
    b.deleteFile();
    EXPECT_EQ (handler.getPresetFileForIndex (2, {}), "");
}

// Targets are one-based. Forward from c, the third of three, wraps to 1, and back from a wraps to
// 3. Without a current preset, or with one that is not in the list, stepping starts at the near
// end: 1 going forward, 3 going back.
TEST_F (PresetFolders, StepTargetsWrapAround)
{
    for (auto name : { "a", "b", "c" })
        make ("P/" + juce::String (name) + ".torvin");
    handler.buildPresetFolderMenu (root.getFile().getFullPathName(), {});

    const struct
    {
        juce::String current;
        int direction, target;
    } cases[] = {
        { path ("P/a.torvin"), 1, 2 }, { path ("P/c.torvin"), 1, 1 }, { path ("P/a.torvin"), 0, 3 },
        { path ("P/b.torvin"), 0, 1 }, { {}, 1, 1 }, { {}, 0, 3 }, { path ("elsewhere.torvin"), 1, 1 },
        { path ("elsewhere.torvin"), 0, 3 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (handler.stepTarget (c.current, c.direction), c.target) << c.current << " " << c.direction;
}

// With one entry both wraps meet: forward from 1 passes the end and back from 1 passes the start,
// and both come out at 1 and not at the no-target value 0.
TEST_F (PresetFolders, SingleCurrentPresetStepsOntoItself)
{
    make ("P/only.torvin");
    handler.buildPresetFolderMenu (root.getFile().getFullPathName(), path ("P/only.torvin"));
    EXPECT_EQ (handler.stepTarget (path ("P/only.torvin"), 1), 1);
    EXPECT_EQ (handler.stepTarget (path ("P/only.torvin"), 0), 1);
}

TEST (PresetDisplayName, TextBetweenLastSeparatorAndLastDot)
{
    const auto sep = juce::File::getSeparatorString();
    EXPECT_EQ (VxMainMenuHandler::presetDisplayName (sep + "x" + sep + "My.Pad.torvin"), "My.Pad");
    // The dot here belongs to the folder. Searching the whole path for the last dot would cut in
    // front of the file name.
    EXPECT_EQ (VxMainMenuHandler::presetDisplayName (sep + "x.y" + sep + "NoDot"), "NoDot");
}
} // namespace
