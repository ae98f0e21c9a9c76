// Save As and the browser's rename take a typed name by one set of rules, say
// the same when they refuse one, and say what failed when a write fails.
// Save As goes through the editor's handling of the file dialog's result,
// the rename through the edit window's "Update" in the editor's own browser.

#include "gui/presets/VxMessageWindow.h"
#include "gui/presets/VxPresetEditWndw.h"
#include "gui/support/EditorFixture.h"
#include "gui/support/MessagePump.h"
#include "gui/support/SnapshotFile.h"

#include <fcntl.h>

namespace
{
using torvin_test::deliverPending;

int openFullDisk (const juce::File&) { return ::open ("/dev/full", O_WRONLY | O_CLOEXEC); }

struct SaveAsAndRename : public torvin_test::EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        folder = temporary.getFile().getChildFile ("Presets/User");
        processor->presetLocation = temporary.getFile().getChildFile ("Presets").getFullPathName();
        fresh();

        // The browser shown, as its "Edit" needs it.
        editor->getMainPanel()->header.browserButton.triggerClick();
        deliverPending();
        ASSERT_NE (browser().getParentComponent(), nullptr);
    }

    void TearDown() override
    {
        EditorFixture::TearDown();
        temporary.getFile().deleteRecursively();
    }

    // An empty folder with one preset, "Old", which is the current one.
    juce::File fresh()
    {
        editor->closeMessageWindow();
        folder.deleteRecursively();
        EXPECT_TRUE (folder.createDirectory().wasOk());
        const auto old = folder.getChildFile ("Old.torvin");
        EXPECT_TRUE (old.replaceWithText ("<?xml version=\"1.0\"?>\n<TORVIN presetName=\"Old\"/>\n"));
        oldText = old.loadFileAsString();
        processor->setCurrentPresetFile (old.getFullPathName());
        editor->presetInfoTree.setProperty ("preset_name", "Old", nullptr);
        return old;
    }

    VxPresetManager2& browser() { return editor->getMainPanel()->presetBrowser; }

    // The file dialog's result for a typed name, as the dialog reports it.
    void saveAs (const juce::String& typed)
    {
        editor->handleSaveAsResult (folder.getChildFile (typed), typed);
        deliverPending();
    }

    // "Edit", the name typed over the old one, "Update".
    void rename (const juce::String& typed)
    {
        VxPresetEditWndw form (&browser(), editor->presetInfoTree, juce::Colour (0xff303030), juce::Colour (0xffdddddd),
                               juce::Colour (0xff303030), juce::Colour (0xffdddddd), juce::Colour (0xffdddddd),
                               juce::Colour (0xff303030));
        form.setSize (235, 255);
        form.nameEditor.setText (typed, true);
        EXPECT_TRUE (form.updateButton.isEnabled()) << typed;
        form.updateButton.triggerClick();
        deliverPending();
    }

    juce::String shownTitle() const
    {
        const auto* window = editor->getMessageWindow();
        return window != nullptr ? window->title : juce::String();
    }

    // The names of the files in the folder, in the order of `sorted`.
    juce::StringArray fileNames() const
    {
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*"))
            names.add (f.getFileName());
        return sorted (names);
    }

    static juce::StringArray sorted (juce::StringArray names)
    {
        names.sort (false);
        return names;
    }

    juce::String oldText; // what Old.torvin holds
    juce::TemporaryFile temporary { "names" };
    juce::File folder;
};

struct NameCase
{
    const char* typed;
    const char* refusal;  // the message's title, or nullptr when the name is taken
    const char* fileName; // the file a taken name gives
};

const NameCase nameCases[] = {
    { "Glass", nullptr, "Glass.torvin" },
    { "Deep.Pad", nullptr, "Deep.Pad.torvin" },
    { "Wobble.TORVIN", nullptr, "Wobble.TORVIN" },
    { "Lead: A", nullptr, "Lead A.torvin" }, // what no file name holds is dropped
    { "../escape", "A preset name cannot hold a folder.", nullptr },
    { "Lead A/B", "A preset name cannot hold a folder.", nullptr },
    { "Pads\\Warm", "A preset name cannot hold a folder.", nullptr },
    { ".hidden", "A preset name cannot start with a dot.", nullptr },
    { "..", "A preset name cannot start with a dot.", nullptr },
    { "   ", "The preset name is empty.", nullptr },
    { "???", "The name cannot be a file name.", nullptr },
};
} // namespace

TEST_F (SaveAsAndRename, SaveAsTakesOrRefusesANameByTheRules)
{
    for (const auto& c : nameCases)
    {
        fresh();
        saveAs (c.typed);
        EXPECT_EQ (shownTitle(), juce::String (c.refusal != nullptr ? c.refusal : "")) << c.typed;
        if (c.refusal != nullptr)
            EXPECT_EQ (fileNames(), juce::StringArray ("Old.torvin")) << c.typed;
        else
            EXPECT_EQ (fileNames(), sorted ({ "Old.torvin", c.fileName })) << c.typed;
        EXPECT_FALSE (temporary.getFile().getChildFile ("Presets/escape.torvin").exists()) << c.typed;
    }
}

TEST_F (SaveAsAndRename, RenameTakesOrRefusesANameByTheSameRules)
{
    for (const auto& c : nameCases)
    {
        const auto old = fresh();
        rename (c.typed);
        EXPECT_EQ (shownTitle(), juce::String (c.refusal != nullptr ? c.refusal : "")) << c.typed;
        if (c.refusal != nullptr)
        {
            EXPECT_EQ (fileNames(), juce::StringArray ("Old.torvin")) << c.typed;
            EXPECT_EQ (old.loadFileAsString(), oldText) << c.typed;
            EXPECT_EQ (processor->currentPresetFile, old.getFullPathName()) << c.typed;
        }
        else
        {
            EXPECT_EQ (fileNames(), juce::StringArray (c.fileName)) << c.typed;
            EXPECT_EQ (processor->currentPresetFile, folder.getChildFile (c.fileName).getFullPathName()) << c.typed;
        }
    }
}

// 128 characters are the limit of a name: a longer one is refused, not cut;
// one at the limit is kept whole, with or without a typed extension.
TEST_F (SaveAsAndRename, ANameOverTheLimitIsRefusedAndOneAtItKeptWhole)
{
    const auto longest = juce::String::repeatedString ("n", 128);
    const auto tooLong = longest + "x";

    for (const auto& typed : { longest, longest + ".torvin" })
    {
        fresh();
        saveAs (typed);
        EXPECT_EQ (shownTitle(), juce::String()) << typed.length();
        EXPECT_EQ (fileNames(), sorted ({ longest + ".torvin", "Old.torvin" })) << typed.length();
    }

    fresh();
    saveAs (tooLong);
    EXPECT_EQ (fileNames(), juce::StringArray ("Old.torvin"));
    ASSERT_NE (editor->getMessageWindow(), nullptr);
    EXPECT_EQ (shownTitle(), "The preset name is too long.");
    EXPECT_EQ (editor->getMessageWindow()->text, "Please type at most 128 characters.");

    // The edit window takes 50 characters; the browser's rename applies the
    // limit to any name it is handed.
    for (const auto& [typed, refusal] : { std::pair<juce::String, juce::String> { longest, {} },
                                          std::pair<juce::String, juce::String> { tooLong, "The preset name is too long." } })
    {
        const auto old = fresh();
        editor->presetInfoTree.setProperty ("preset_name_new", typed, nullptr);
        browser().rewritePresetInfo (0);
        EXPECT_EQ (shownTitle(), refusal) << typed.length();
        EXPECT_EQ (fileNames(), juce::StringArray (refusal.isEmpty() ? longest + ".torvin" : juce::String ("Old.torvin")))
            << typed.length();
    }
}

TEST_F (SaveAsAndRename, AFullDiskSaysSoAndKeepsEverything)
{
    editor->presetFileOpener = openFullDisk;
    browser().presetFileOpener = openFullDisk;
    const auto old = fresh();

    const std::pair<const char*, std::function<void()>> steps[] = {
        { "save as", [this] { saveAs ("Glass"); } },
        { "save", [this] { editor->savePreset (0); } },
        { "rename", [this] { rename ("New"); } },
        { "edit in place", [this] { rename ("Old"); } },
    };
    for (const auto& [what, step] : steps)
    {
        fresh();
        step();
        ASSERT_NE (editor->getMessageWindow(), nullptr) << what;
        EXPECT_EQ (shownTitle(), "Not enough disk space.") << what;
        EXPECT_EQ (editor->getMessageWindow()->text, "Please free some space on the disk.") << what;
        EXPECT_EQ (fileNames(), juce::StringArray ("Old.torvin")) << what;
        EXPECT_EQ (old.loadFileAsString(), oldText) << what;
        EXPECT_EQ (processor->currentPresetFile, old.getFullPathName()) << what;
        if (juce::String (what) == "save as")
            torvin_test::saveSnapshot (editor->createComponentSnapshot (editor->getLocalBounds()), "save_as_disk_full");
    }
}
