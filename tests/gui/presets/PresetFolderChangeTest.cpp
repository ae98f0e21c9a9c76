// The preset browser after "Set Preset Folder Location": the folder the user
// picked reaches the settings through the chooser's handler, and the browser
// of the real editor lists it, with every row loading its own file.

#include "gui/support/EditorFixture.h"
#include "gui/support/MessagePump.h"
#include "gui/support/SnapshotFile.h"

#include <map>

namespace
{
using torvin_test::deliverPending;
using torvin_test::EditorFixture;
using torvin_test::pumpUntil;

constexpr int presetColumn = VxPresetManager2::presetColumn;

struct PresetFolderChange : public EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Both folders hold a "Pad" and a "Lead", in folders of other names:
        // a row that loaded a file of the other scan shows itself.
        for (const char* path : { "Warm/Pad", "Warm/Glass", "Cold/Lead" })
            write (rootA, path);
        for (const char* path : { "Bright/Pad", "Bright/Bell", "Dark/Lead", "Dark/Sub" })
            write (rootB, path);
    }

    void TearDown() override
    {
        deliverPending();
        EditorFixture::TearDown();
        temporary.getFile().deleteRecursively();
    }

    void write (const juce::File& root, const juce::String& path)
    {
        const auto file = root.getChildFile (path + ".torvin");
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\"?>\n<TORVIN/>\n"));
    }

    // What the folder chooser's callback does with the folder the user picked.
    void chooseFolder (const juce::File& folder) { ASSERT_TRUE (processor->applyChosenPresetLocation (folder)); }

    VxPresetManager2& browser() { return editor->getMainPanel()->presetBrowser; }

    // The header's "Browser" toggle, clicked.
    void toggleBrowser()
    {
        editor->getMainPanel()->header.browserButton.triggerClick();
        deliverPending();
    }

    juce::StringArray rowNames()
    {
        juce::StringArray names;
        for (const auto& item : browser().getModel (presetColumn).presetItems)
            names.add (item.name);
        return names;
    }

    // The names below a root in the order the preset list shows them.
    static juce::StringArray namesBelow (const juce::File& root)
    {
        juce::StringArray names;
        for (const auto& file : root.findChildFiles (juce::File::findFiles, true, "*.torvin"))
            names.add (file.getFileNameWithoutExtension());
        names.sort (true);
        return names;
    }

    bool listsFolder (const juce::File& root) { return rowNames() == namesBelow (root); }

    // Chooses every row of the preset list as a click does and checks that
    // each loads a file of its own name below `root`, every file once.
    void expectRowsLoadTheirFiles (const juce::File& root)
    {
        std::map<juce::String, juce::String> loaded;
        const auto names = rowNames();
        for (int row = 0; row < names.size(); ++row)
        {
            processor->setCurrentPresetFile ({});
            browser().getModel (presetColumn).rowChosen (row);
            const juce::File file (processor->currentPresetFile);
            EXPECT_EQ (file.getFileNameWithoutExtension(), names[row]) << "row " << row << " loaded " << file.getFullPathName();
            EXPECT_TRUE (file.isAChildOf (root)) << "row " << row << " loaded " << file.getFullPathName();
            loaded[file.getFullPathName()] = names[row];
        }
        EXPECT_EQ ((int) loaded.size(), namesBelow (root).size());
        // The loads' restores and refreshes done before the next step.
        ASSERT_TRUE (pumpUntil ([this] { return followUpsDone(); }));
    }

    juce::StringArray folderRows() { return browser().getModel (VxPresetManager2::folderColumn).items; }

    juce::TemporaryFile temporary { "folders" };
    const juce::File rootA = temporary.getFile().getChildFile ("Factory");
    const juce::File rootB = temporary.getFile().getChildFile ("Mine");
};
} // namespace

TEST_F (PresetFolderChange, AnOpenBrowserListsTheChosenFolderAtOnce)
{
    toggleBrowser();
    ASSERT_TRUE (browser().isVisible());

    for (const auto& root : { rootA, rootB, rootA })
    {
        chooseFolder (root);
        ASSERT_TRUE (pumpUntil ([&] { return listsFolder (root); })) << root.getFileName() << ": " << rowNames().joinIntoString (", ");
        expectRowsLoadTheirFiles (root);
    }
    EXPECT_EQ (folderRows(), juce::StringArray ({ "All", "Cold", "Warm" }));
}

TEST_F (PresetFolderChange, AHiddenBrowserListsTheChosenFolderWhenItNextShows)
{
    chooseFolder (rootA);
    toggleBrowser();
    ASSERT_TRUE (torvin_test::settle ([&] { return listsFolder (rootA); }));

    // Hidden while the folder changes: shown again, it lists the new one.
    toggleBrowser();
    ASSERT_FALSE (browser().isVisible());
    chooseFolder (rootB);
    deliverPending();
    toggleBrowser();
    ASSERT_TRUE (browser().isVisible());
    EXPECT_EQ (rowNames(), namesBelow (rootB));
    EXPECT_EQ (folderRows(), juce::StringArray ({ "All", "Bright", "Dark" }));
    expectRowsLoadTheirFiles (rootB);
    torvin_test::saveSnapshot (editor->createComponentSnapshot (editor->getLocalBounds()), "browser_after_folder_change");

    // Changed while the browser is hidden, then the editor closes: the next
    // editor's browser lists the new folder, not the processor's stored scan.
    toggleBrowser();
    chooseFolder (rootA);
    deliverPending();
    editor.reset (dynamic_cast<TorvinAudioProcessorEditor*> (processor->createEditor()));
    ASSERT_NE (editor, nullptr);
    editor->setSize (1204, 750);
    toggleBrowser();
    EXPECT_EQ (rowNames(), namesBelow (rootA));
    expectRowsLoadTheirFiles (rootA);
}

// Folder changes and Reloads given faster than the browser takes them up,
// with the change notices delivered in between or not, end in one folder's
// list, whose every row loads its own file.
TEST_F (PresetFolderChange, BackToBackChangesAndReloadsNeverMixTwoFolders)
{
    enum Step { toA, toB, reload, deliver };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        bool endsInB;
    };
    const Case cases[] = {
        { "two changes", { toA, toB }, true },
        { "change, reload, change", { toB, reload, toA }, false },
        { "reload between delivered changes", { toB, deliver, toA, reload, toB }, true },
        { "reload after a delivered change", { toB, deliver, reload, reload }, true },
        { "back and forth", { toB, toA, deliver, toB, reload, toA, deliver }, false },
    };

    toggleBrowser();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        chooseFolder (rootA);
        browser().refreshLists();
        ASSERT_TRUE (torvin_test::settle ([&] { return listsFolder (rootA); }));

        for (auto step : c.steps)
        {
            if (step == reload)
                browser().reloadButton.onClick();
            else if (step == deliver)
                deliverPending();
            else
                chooseFolder (step == toA ? rootA : rootB);
        }

        const auto& root = c.endsInB ? rootB : rootA;
        ASSERT_TRUE (torvin_test::settle ([&] { return listsFolder (root); })) << rowNames().joinIntoString (", ");
        EXPECT_EQ (folderRows(), c.endsInB ? juce::StringArray ({ "All", "Bright", "Dark" })
                                           : juce::StringArray ({ "All", "Cold", "Warm" }));
        expectRowsLoadTheirFiles (root);
    }
}
