/*
 * Checks the preset browser by what a user's actions leave behind in three places: the preset
 * files on disk, the presetInfo tree and the record kept by the editor. A test first writes its
 * files, then opens the browser, since the rows come from a scan of those files. Clicks and keys
 * load presets; edits, overwrites and trashing act on the preset loaded last. Questions and
 * refreshes arrive through the message queue, so tests deliver pending messages before they look
 * for a window or a new selection.
 */
#include "PresetBrowserFixture.h"

#include "gui/presets/VxDeletePresetWndw.h"
#include "gui/presets/VxPresetEditWndw.h"
#include "gui/toolkit/VxOverWritePresetWndw.h"

#include <fcntl.h>

using namespace torvin_test;

namespace
{
using PresetBrowser = PresetBrowserFixture;
constexpr int presetColumn = VxPresetManager2::presetColumn;

// The kernel's "no space left on device", in place of the temporary file.
int openFullDisk (const juce::File&) { return ::open ("/dev/full", O_WRONLY | O_CLOEXEC); }
} // namespace

TEST_F (PresetBrowser, LayoutOfAThousandByFiveHundredBrowser)
{
    open (false);
    browser->setBounds (0, 0, 1000, 500);

    // The four lists and the preset list sit side by side with gaps of 2: 0+130, 132+136, 270+136,
    // 408+136, and 546+454 reaches the right edge at 1000. Lists end at 25+448 = 473, and the
    // bottom buttons start at 478. The last header label stops at 547+363 = 910, which leaves the
    // edit button at 969 uncovered.
    const std::pair<juce::Component*, juce::Rectangle<int>> cases[] = {
        { &browser->folderList, { 0, 25, 130, 448 } },
        { &browser->categoryList, { 132, 25, 136, 448 } },
        { &browser->authorList, { 270, 25, 136, 448 } },
        { &browser->ratingList, { 408, 25, 136, 448 } },
        { &browser->presetList, { 546, 25, 454, 448 } },
        { &browser->headerLabels[0], { 1, 6, 129, 16 } },
        { &browser->headerLabels[3], { 409, 6, 129, 16 } },
        { &browser->headerLabels[4], { 547, 6, 363, 16 } },
        { &browser->editButton, { 969, 3, 26, 19 } },
        { &browser->reloadButton, { 4, 478, 21, 18 } },
        { &browser->trashButton, { 975, 478, 21, 18 } },
    };
    for (const auto& [component, bounds] : cases)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();
    EXPECT_EQ (browser->presetList.getRowHeight(), 22);
}

TEST_F (PresetBrowser, ClickLoadsTheFileOfTheClickedRow)
{
    // Both files are called Pad, so a lookup by name alone could load the wrong one; only folder,
    // author and category tell them apart.
    const auto a = write ("A/Pad.torvin", { "Ann", 100009, 400002 });
    const auto b = write ("B/Pad.torvin", { "Bob", 100002, 400001 });
    open();

    // The row is looked up rather than assumed, because two equal names leave the order of the
    // rows open.
    const int rowOfB = rowOf (b);
    ASSERT_GE (rowOfB, 0);
    click (presetColumn, rowOfB);

    ASSERT_EQ (editor.loaded.size(), 1);
    EXPECT_EQ (editor.loaded[0], b);
    EXPECT_EQ (presetInfo["preset_folder"].toString(), "B");
    EXPECT_EQ (presetInfo["preset_author"].toString(), "Bob");
    EXPECT_EQ ((int) presetInfo["preset_cate"], 100002);
    EXPECT_TRUE (browser->editButton.isVisible());

    click (presetColumn, rowOf (a));
    EXPECT_EQ (editor.loaded.getLast(), a);

    // A file gone since the scan loads nothing.
    b.deleteFile();
    // The list has not been rescanned, so the row of the deleted file can still be clicked.
    click (presetColumn, rowOfB);
    // The count stays at two, the earlier loads of b and a. The folder read from presetInfo goes
    // from A back to B all the same: the click fills in the row's details even when there is no
    // file to load.
    EXPECT_EQ (editor.loaded.size(), 2);
    EXPECT_EQ (presetInfo["preset_folder"].toString(), "B");
}

// A rescan replaces the processor's scan whole; rows shown before it still
// load the files of the scan they were built from, never another scan's
// entry of the same id.
TEST_F (PresetBrowser, RowsLoadTheFilesOfTheScanTheyCameFrom)
{
    for (const char* path : { "A/Lead", "A/Pad" })
        write (juce::String (path) + ".torvin");
    open();
    const auto shown = names();

    // Only the unique name is wanted from TemporaryFile. A folder is made at that path, so the
    // test deletes it with its contents at the end.
    juce::TemporaryFile otherFolder { "presets" };
    const auto other = otherFolder.getFile();
    // Bass comes before the names both folders share. If ids follow name order, Lead is 0 and Pad
    // 1 in the first scan, but Bass is 0 and Lead 1 in the second, so an id looked up in the wrong
    // scan gives another preset.
    for (const char* path : { "B/Bass", "B/Lead", "B/Pad" })
    {
        const auto file = other.getChildFile (juce::String (path) + ".torvin");
        // The folder must exist before the file is written; createDirectory also succeeds when an
        // earlier pass has already made it.
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\"?>\n<TORVIN/>\n"));
    }
    // The second browser is given the same state object, so its refresh replaces the scan that the
    // first browser's rows were built from. The three entries checked below prove that the
    // replacement took place.
    VxPresetManager2 second (presetInfo, other.getFullPathName(), &state);
    second.refreshLists();
    ASSERT_EQ (state.scan->entries.size(), 3u);

    for (int row = 0; row < shown.size(); ++row)
    {
        click (presetColumn, row);
        // Each click must add exactly one load; otherwise getLast below could still be the file of
        // the row before.
        ASSERT_EQ (editor.loaded.size(), row + 1);
        EXPECT_EQ (editor.loaded.getLast(), root.getChildFile ("A/" + shown[row] + ".torvin")) << row;
        EXPECT_EQ (presetInfo["preset_name"].toString(), shown[row]);
    }
    other.deleteRecursively();
}

TEST_F (PresetBrowser, KeysInThePresetListLoadTheSelectedRow)
{
    write ("F/a.torvin");
    write ("F/b.torvin");
    write ("F/c.torvin");
    open();
    auto& list = browser->presetList;

    // No row selected: a key loads nothing.
    EXPECT_TRUE (list.keyPressed (juce::KeyPress ('x')));
    EXPECT_TRUE (editor.loaded.isEmpty());

    list.selectRow (0);
    // Starting from row 0 (a), the steps go to b, then c, stay on c at the end of the list, stay
    // there for a key that does not move the selection, and jump back to a.
    const std::pair<juce::KeyPress, const char*> steps[] = {
        { juce::KeyPress (juce::KeyPress::downKey), "b" },
        { juce::KeyPress (juce::KeyPress::downKey), "c" },
        { juce::KeyPress (juce::KeyPress::downKey), "c" }, // the last row again
        { juce::KeyPress ('x'), "c" },                      // any key reloads
        { juce::KeyPress (juce::KeyPress::homeKey), "a" },
    };
    for (const auto& [key, expected] : steps)
    {
        EXPECT_TRUE (list.keyPressed (key));
        ASSERT_FALSE (editor.loaded.isEmpty());
        EXPECT_EQ (editor.loaded.getLast().getFileNameWithoutExtension(), expected) << key.getTextDescription();
    }
}

TEST_F (PresetBrowser, WithoutAnEditorAClickOnlyFillsPresetInfo)
{
    write ("F/a.torvin", { "Ann" });
    // With false the browser has no editor to hand files to, so the click can only fill
    // presetInfo, and the edit button stays hidden.
    open (false);
    click (presetColumn, 0);
    EXPECT_EQ (presetInfo["preset_name"].toString(), "a");
    EXPECT_EQ (presetInfo["preset_author"].toString(), "Ann");
    EXPECT_TRUE (editor.loaded.isEmpty());
    EXPECT_FALSE (browser->editButton.isVisible());
}

namespace
{
// The current preset is `file`, loaded through the browser.
void loadThroughBrowser (PresetBrowserFixture& f, const juce::File& file)
{
    // ASSERT needs a function returning void and leaves only this helper, not the test that called
    // it.
    f.click (presetColumn, f.rowOf (file));
    ASSERT_EQ (f.editor.currentFile, file.getFullPathName());
}

// Stands in for the edit form: puts the values into presetInfo and reports result 0, accept. The
// new name goes into its own property, preset_name_new, while preset_name keeps the old name until
// the rename has succeeded.
void edit (PresetBrowserFixture& f, const juce::String& newName, const juce::String& author = "Eve")
{
    f.presetInfo.setProperty ("preset_name_new", newName, nullptr);
    f.presetInfo.setProperty ("preset_author", author, nullptr);
    f.presetInfo.setProperty ("preset_cate", 100009, nullptr);
    f.presetInfo.setProperty ("preset_rating", 400002, nullptr);
    f.browser->rewritePresetInfo (0);
}
} // namespace

TEST_F (PresetBrowser, EditRenamesTheLoadedFileAndSelectsItAfterTheRefresh)
{
    const auto pluck = write ("F/Pluck.torvin", { "Ann" });
    const auto other = write ("G/Pluck.torvin", { "Other" });
    open();
    loadThroughBrowser (*this, pluck);

    // The dot in the new name is deliberate. Code that took ".0" for a file extension would
    // produce "Pluck 2.torvin".
    edit (*this, "Pluck 2.0");
    const auto renamed = root.getChildFile ("F/Pluck 2.0.torvin");
    EXPECT_TRUE (renamed.existsAsFile());
    EXPECT_FALSE (pluck.exists());
    EXPECT_EQ (juce::parseXML (renamed)->getStringAttribute ("preset_author"), "Eve");
    EXPECT_EQ (juce::parseXML (other)->getStringAttribute ("preset_author"), "Other"); // same name elsewhere untouched
    EXPECT_EQ (editor.currentFile, renamed.getFullPathName());
    EXPECT_EQ (presetInfo["preset_name"].toString(), "Pluck 2.0");
    EXPECT_EQ (editor.nameUpdates, 1);

    // The file is renamed at once but the list follows later, so the test waits for the new name
    // to appear and then delivers what is still queued before it checks the selection.
    EXPECT_TRUE (pumpUntil ([this] { return names().contains ("Pluck 2.0"); }, 10000));
    deliverPending();
    EXPECT_EQ (fileOfRow (selectedPresetRow()), renamed);
    EXPECT_TRUE (browser->editButton.isVisible());

    // Cancel does nothing.
    const auto before = renamed.loadFileAsString();
    presetInfo.setProperty ("preset_name_new", "Ignored", nullptr);
    browser->rewritePresetInfo (1);
    EXPECT_EQ (renamed.loadFileAsString(), before);
}

TEST_F (PresetBrowser, CaseOnlyRenameAndInPlaceEdit)
{
    const auto pad = write ("F/pad.torvin");
    open();
    loadThroughBrowser (*this, pad);

    // Where file names are case-sensitive, pad and Pad are two files, so the count of one shows
    // that the old file did not stay behind.
    edit (*this, "Pad");
    EXPECT_EQ (root.getChildFile ("F").findChildFiles (juce::File::findFiles, false).size(), 1);
    EXPECT_TRUE (root.getChildFile ("F/Pad.torvin").existsAsFile());

    // The name is now the loaded file's own. That must count as an edit in place, not as a clash
    // with an existing preset, so the new author is written without a question.
    edit (*this, "Pad", "Zed");
    EXPECT_EQ (juce::parseXML (root.getChildFile ("F/Pad.torvin"))->getStringAttribute ("preset_author"), "Zed");
    EXPECT_EQ (root.getChildFile ("F").findChildFiles (juce::File::findFiles, false).size(), 1);
}

TEST_F (PresetBrowser, RenameOntoAnExistingPresetAsksBeforeReplacingIt)
{
    const auto lead = write ("F/Lead.torvin", { "Ann" });
    const auto taken = write ("F/Taken.torvin", { "Keep" });
    open();
    loadThroughBrowser (*this, lead);

    // The name is taken by another preset: both files must stay as they are until the question is
    // answered.
    edit (*this, "Taken");
    EXPECT_EQ (juce::parseXML (taken)->getStringAttribute ("preset_author"), "Keep");
    EXPECT_TRUE (lead.existsAsFile());
    auto* question = openWindow<VxOverWritePresetWndw>();
    ASSERT_NE (question, nullptr);

    // "Save as new" opens the form again and changes nothing.
    question->choose (1);
    torvin_test::deliverPending();
    EXPECT_TRUE (lead.existsAsFile());
    EXPECT_EQ (juce::parseXML (taken)->getStringAttribute ("preset_author"), "Keep");
    EXPECT_NE (openWindow<VxPresetEditWndw>(), nullptr);

    edit (*this, "Taken");
    // The window is looked up again, because the pointer from the first round belongs to a
    // question already answered.
    question = openWindow<VxOverWritePresetWndw>();
    ASSERT_NE (question, nullptr);
    // Answer 0 replaces: the edited preset takes over the file Taken, its old file goes, and Taken
    // becomes the current preset.
    question->choose (0);
    EXPECT_FALSE (lead.exists());
    EXPECT_EQ (juce::parseXML (taken)->getStringAttribute ("preset_author"), "Eve");
    EXPECT_EQ (editor.currentFile, taken.getFullPathName());
}

TEST_F (PresetBrowser, FailedWritesLoseNoPresetAndAreReported)
{
    struct Case
    {
        const char* what;
        bool writable;
        bool fullDisk;
        juce::String newName;
        const char* message;
    };
    // "Keep" is the loaded preset's own name, so those cases take the in-place path, while "New"
    // takes the rename path. Both must leave the original untouched when the write fails.
    const Case cases[] = {
        { "read-only folder, rename", false, false, "New", "Folder permission denied." },
        { "read-only folder, in place", false, false, "Keep", "Folder permission denied." },
        { "full disk, rename", true, true, "New", "Not enough disk space." },
        { "full disk, in place", true, true, "Keep", "Not enough disk space." },
        { "refused name", true, false, "..", "A preset name cannot start with a dot." },
    };
    for (const auto& c : cases)
    {
        root.getChildFile ("F").deleteRecursively();
        state = {};
        editor.messages.clear();
        const auto keep = write ("F/Keep.torvin", { "Ann" });
        const auto before = keep.loadFileAsString();
        // The hooks set below must not outlast their case. The third case expects the disk
        // message, which it gets only from a browser without the folderWritable hook of the
        // second.
        open();
        loadThroughBrowser (*this, keep);
        // The hooks go in after the preset has loaded, so that they affect the edit alone.
        if (! c.writable)
            browser->folderWritable = [] (const juce::File&) { return false; };
        // Opening /dev/full succeeds and writing to it fails with ENOSPC, so the error first shows
        // while the data is written or flushed.
        if (c.fullDisk)
            browser->presetFileOpener = openFullDisk;

        edit (*this, c.newName);
        EXPECT_EQ (keep.loadFileAsString(), before) << c.what;
        // One file means that neither a half-written new preset nor a temporary file was left in
        // the folder.
        EXPECT_EQ (root.getChildFile ("F").findChildFiles (juce::File::findFiles, false).size(), 1) << c.what;
        EXPECT_EQ (editor.messages, juce::StringArray (c.message)) << c.what;
        EXPECT_EQ (editor.currentFile, keep.getFullPathName()) << c.what;
    }
}

TEST_F (PresetBrowser, TrashMovesTheCurrentFileIntoTheFreedesktopTrash)
{
    const auto keep = write ("F/Keep.torvin");
    // The space in the name makes the encoded path in the trash record differ from the plain one.
    const auto gone = write ("F/Gone Now.torvin");
    open();
    // A trash folder under root keeps the test out of the user's own trash. The trashed preset
    // thus still lies below root, yet the list must no longer show it.
    const auto trashFolder = root.getChildFile (".trash-test");
    browser->trash = FreedesktopTrash (trashFolder);
    loadThroughBrowser (*this, gone);
    browser->selectCurrentPreset();
    ASSERT_TRUE (browser->trashButton.isVisible());

    // triggerClick only posts the click, so the question does not exist until the pending messages
    // are delivered.
    browser->trashButton.triggerClick();
    torvin_test::deliverPending();
    auto* question = openWindow<VxDeletePresetWndw>();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->message, "Are you sure to move Gone Now to the Recycle Bin");

    question->yesButton.triggerClick();
    torvin_test::deliverPending();
    EXPECT_FALSE (gone.exists());
    EXPECT_TRUE (keep.existsAsFile());
    EXPECT_TRUE (trashFolder.getChildFile ("files/Gone Now.torvin").existsAsFile());
    const auto record = trashFolder.getChildFile ("info/Gone Now.torvin.trashinfo").loadFileAsString();
    EXPECT_TRUE (record.contains ("Path=" + FreedesktopTrash::encodePath (gone.getFullPathName()))) << record;
    EXPECT_TRUE (editor.currentFile.isEmpty());
    EXPECT_EQ (names(), juce::StringArray ({ "Keep" }));
    EXPECT_FALSE (browser->trashButton.isVisible());
    EXPECT_TRUE (editor.messages.isEmpty());
}

TEST_F (PresetBrowser, TrashRefusalsAndFailuresKeepTheFile)
{
    const auto keep = write ("F/Keep.torvin");
    open();

    // Nothing loaded yet: the permission message.
    browser->confirmMoveToTrash();
    EXPECT_EQ (editor.messages, juce::StringArray ("Folder permission denied."));

    loadThroughBrowser (*this, keep);
    editor.messages.clear();
    browser->folderWritable = [] (const juce::File&) { return false; };
    browser->confirmMoveToTrash();
    EXPECT_EQ (editor.messages, juce::StringArray ("Folder permission denied."));
    EXPECT_EQ (openWindow<VxDeletePresetWndw>(), nullptr);

    // A trash that cannot be made reports and keeps the file current.
    editor.messages.clear();
    root.getChildFile ("blocked").replaceWithText ("a file, not a folder");
    browser->trash = FreedesktopTrash (root.getChildFile ("blocked"));
    // Called directly, this skips the question and the folder check in confirmMoveToTrash, whose
    // hook still answers false, and so reaches the failure of the trash itself. A plain file
    // stands where the trash folder should go, so no subfolder can be made in it.
    browser->moveFileToTrash (keep);
    EXPECT_TRUE (keep.existsAsFile());
    EXPECT_EQ (editor.messages, juce::StringArray ("The preset was not moved to the trash."));
    EXPECT_EQ (editor.currentFile, keep.getFullPathName());
}
