/*
 * Drives the preset menu of a rack unit inside a live editor: listing, loading, stepping, saving
 * and choosing the folder. buildUnitMenu takes the folder from the processor, scans it and numbers
 * the files found; handleUnitMenuResult then acts on an id, so a menu has to be built before a
 * preset id means anything. Saving over a loaded preset takes a second step, in which
 * handleSaveChoice gives the answer to the question. Messages and questions show up as call-out
 * boxes among the editor's children, which is where the tests look for them.
 */
#include <gtest/gtest.h>

#include "gui/presets/VxMeessageWndw.h"
#include "gui/presets/VxMessageWindow.h"
#include "gui/toolkit/VxOverWritePresetWndw.h"
#include "gui/support/EditorFixture.h"
#include "gui/support/TestRackUnits.h"
#include "support/ShellTrap.h"

namespace
{
// Nests a unit in a rack content and that in the editor. The unit and the content belong to the
// fixture and not to the editor, so TearDown takes them out of the tree while the editor still
// exists.
struct ScalerPresets : public torvin_test::EditorFixture
{
    void SetUp() override
    {
        // Comes first because the base fixture provides the editor and the processor used below.
        EditorFixture::SetUp();
        // The folder sits in a parent of its own, so nothing else writes beside it.
        folder = juce::File::createTempFile ("unitpresets").getChildFile ("presets");
        folder.createDirectory();
        // Set on the processor and not on the unit: building the menu copies it into
        // unit.presetFolder.
        processor->scalePresetFolder = folder.getFullPathName();

        unit.useMidiFxColours();
        // The id decides which folder setting applies: 3 uses scalePresetFolder, 7 uses
        // arpPresetFolder.
        unit.unitId = 3;
        unit.presetExtension = ".midifxscale";
        editor->addAndMakeVisible (content);
        content.setBounds (0, 0, 600, 300);
        content.addAndMakeVisible (unit);
        content.units.add (&unit);
        unit.setBounds (0, 0, 200, 300);
    }

    void TearDown() override
    {
        closeCallOutBoxes();
        content.removeChildComponent (&unit);
        editor->removeChildComponent (&content);
        // The parent is the unique temp folder made in SetUp, so deleting it takes the presets
        // folder along.
        folder.getParentDirectory().deleteRecursively();
        EditorFixture::TearDown();
    }

    // Writes a minimal preset. Tests give each file a different amount, so unit.amount tells
    // afterwards which file was loaded. Missing subfolders are created, which lets a path like
    // "Jazz/c.midifxscale" work.
    juce::File writePreset (const juce::String& relativePath, double amount)
    {
        auto file = folder.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        juce::ValueTree tree ("MidiFX_Scale");
        tree.setProperty ("amount", amount, nullptr);
        tree.setProperty ("fx_harm_onoff", 1, nullptr);
        file.replaceWithText (tree.toXmlString());
        return file;
    }

    // Item texts with ids and ticks, submenus as "[name]" followed by their items.
    static juce::StringArray describe (const juce::PopupMenu& menu)
    {
        juce::StringArray out;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                out.add ("-");
            else if (item.subMenu != nullptr)
            {
                out.add ("[" + item.text + "]");
                // Each level of recursion adds two spaces, so the indentation shows how deep an
                // item sits.
                for (const auto& s : describe (*item.subMenu))
                    out.add ("  " + s);
            }
            else
                out.add (item.text + ":" + juce::String (item.itemID) + (item.isTicked ? "*" : ""));
        }
        return out;
    }

    // The pointer belongs to the menu and is valid only as long as the menu lives. Null means
    // either that there is no "Preset" item or that it has no submenu.
    static const juce::PopupMenu* presetSubMenu (const juce::PopupMenu& menu)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == "Preset")
                return it.getItem().subMenu.get();
        return nullptr;
    }

    juce::File folder;
    torvin_test::TestRackContent content { false };
    torvin_test::TestUnit unit;
};

TEST_F (ScalerPresets, MenuListsSubfoldersFirstThenFolderFiles)
{
    writePreset ("a.midifxscale", 0.1);
    writePreset ("B.midifxscale", 0.2);
    writePreset ("Jazz/c.midifxscale", 0.3);
    writePreset (".hidden.midifxscale", 0.4);
    writePreset ("other.midifxarp", 0.5);

    juce::PopupMenu menu;
    unit.buildUnitMenu (menu);
    // Ids 1000 to 1007 are fixed actions and presets count up from 1008 in listing order: Jazz/c
    // is 1008, a is 1009, B is 1010. The hidden file and the one with another extension take no
    // id.
    EXPECT_EQ (describe (menu),
               juce::StringArray ({ "[Preset]", "  [Jazz]", "    c:1008", "  a:1009", "  B:1010", "-", "Save:1000",
                                    "Save as...:1001", "-", "Open Preset Folder:1002", "Set Preset Folder:1003", "-",
                                    "Initialize:1004", "-", "Delete This FX:1005" }));
    EXPECT_EQ (unit.presetFolder, folder.getFullPathName());

    unit.unitId = 7;
    juce::PopupMenu arpMenu;
    unit.buildUnitMenu (arpMenu);
    EXPECT_TRUE (describe (arpMenu).contains ("Copy Unit1 to Unit2:1006"));
    EXPECT_TRUE (describe (arpMenu).contains ("Copy Unit2 to Unit1:1007"));
}

TEST_F (ScalerPresets, LoadingTicksTheItemAndNamesTheUnit)
{
    writePreset ("a.midifxscale", 0.1);
    writePreset ("Jazz/c.midifxscale", 0.3);

    juce::PopupMenu menu;
    unit.buildUnitMenu (menu);
    // 1008 is the first file of the list, and subfolders come first, so this loads Jazz/c and not
    // a.
    unit.handleUnitMenuResult (1008);
    EXPECT_DOUBLE_EQ (unit.amount, 0.3);
    EXPECT_EQ (unit.titleLabel.getText(), "c");
    EXPECT_EQ (content.scaleLabel, "c");
    EXPECT_EQ (unit.currentPresetFile, folder.getChildFile ("Jazz/c.midifxscale").getFullPathName());

    juce::PopupMenu again;
    unit.buildUnitMenu (again);
    EXPECT_EQ (describe (*presetSubMenu (again)), juce::StringArray ({ "[Jazz]", "  c:1008*", "a:1009" }));

    // Ids outside the list load nothing.
    unit.handleUnitMenuResult (1020);
    // The list holds two files, 1008 and 1009, so 1020 would be index 12. The amount stays as the
    // last load left it.
    EXPECT_DOUBLE_EQ (unit.amount, 0.3);
}

// A file that does not parse never becomes current.
TEST_F (ScalerPresets, UnreadableFileNeverBecomesCurrent)
{
    folder.getChildFile ("bad.midifxscale").replaceWithText ("not xml at all <<<");
    unit.titleLabel.setText ("Scale", juce::dontSendNotification);
    unit.stepUnitPreset (true, {}, {});
    EXPECT_TRUE (unit.currentPresetFile.isEmpty());
    EXPECT_EQ (unit.titleLabel.getText(), "Scale");
}

TEST_F (ScalerPresets, NestedFileIsNotRead)
{
    // The text is well-formed XML, so it is the depth of 50000 nested elements that gets it
    // refused. A recursive parser uses stack for every level. The amount of 0.7 on the outermost
    // element must not reach the unit either.
    folder.getChildFile ("deep.midifxscale")
        .replaceWithText ("<MidiFX_Scale amount=\"0.7\">" + juce::String::repeatedString ("<a>", 50000)
                          + juce::String::repeatedString ("</a>", 50000) + "</MidiFX_Scale>");
    unit.amount = 0.2;
    unit.titleLabel.setText ("Scale", juce::dontSendNotification);
    unit.stepUnitPreset (true, {}, {});
    EXPECT_TRUE (unit.currentPresetFile.isEmpty());
    EXPECT_EQ (unit.titleLabel.getText(), "Scale");
    EXPECT_DOUBLE_EQ (unit.amount, 0.2);
}

TEST_F (ScalerPresets, SteppingWrapsBothWays)
{
    writePreset ("a.midifxscale", 0.1);
    writePreset ("b.midifxscale", 0.2);
    writePreset ("c.midifxscale", 0.3);

    // No menu has been built and no folder is passed, yet the step finds the files in the
    // configured folder.
    unit.stepUnitPreset (false, {}, {});
    EXPECT_DOUBLE_EQ (unit.amount, 0.3); // previous with nothing loaded: the last
    // Each load updates currentPresetFile, which is the position the next step starts from.
    unit.stepUnitPreset (true, unit.currentPresetFile, unit.presetFolder);
    EXPECT_DOUBLE_EQ (unit.amount, 0.1); // next from the last: the first
    unit.stepUnitPreset (false, unit.currentPresetFile, unit.presetFolder);
    EXPECT_DOUBLE_EQ (unit.amount, 0.3); // previous from the first: the last
    unit.stepUnitPreset (true, "/no/such/file", unit.presetFolder);
    EXPECT_DOUBLE_EQ (unit.amount, 0.1); // unknown current file: the first

    folder.deleteRecursively();
    // No preset holds 9.0, so an unchanged value shows that stepping in a deleted folder loads
    // nothing.
    unit.amount = 9.0;
    unit.stepUnitPreset (true, unit.currentPresetFile, unit.presetFolder);
    EXPECT_DOUBLE_EQ (unit.amount, 9.0);
}

TEST_F (ScalerPresets, SaveAsAddsTheExtensionAndStaysInTheFolder)
{
    struct Case
    {
        juce::String typed, expectedFile;
    };
    // The extension is matched regardless of case here, so "myscale.MIDIFXSCALE" is kept as typed.
    // The ".dots" in "two.dots" is part of the name and the extension still follows it.
    for (const auto& c : { Case { "myscale", "myscale.midifxscale" },
                           Case { "myscale.MIDIFXSCALE", "myscale.MIDIFXSCALE" },
                           Case { "my<scale>", "myscale.midifxscale" },
                           Case { "two.dots", "two.dots.midifxscale" } })
    {
        unit.saveUnitPresetAs (folder.getChildFile (c.typed));
        const auto file = folder.getChildFile (c.expectedFile);
        ASSERT_TRUE (file.existsAsFile()) << c.typed;
        auto xml = juce::XmlDocument::parse (file);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "MidiFX_Scale");
        // The stored name comes from the completed file, so "my<scale>" is saved as "myscale".
        EXPECT_EQ (xml->getStringAttribute ("presetname"), file.getFileNameWithoutExtension());
        EXPECT_TRUE (xml->hasAttribute ("fx_harm_onoff"));
        EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml"));
        // "myscale" and "my<scale>" both end up as myscale.midifxscale. If the first file stayed,
        // the later save would ask about overwriting instead of writing, and the count of files
        // below would not be zero.
        file.deleteFile();
    }

    // A chosen folder or a parent reference writes nothing anywhere.
    const auto before = folder.getParentDirectory().findChildFiles (juce::File::findFiles, false).size();
    folder.getChildFile ("sub").createDirectory();
    unit.saveUnitPresetAs (folder.getChildFile ("sub"));
    unit.saveUnitPresetAs (juce::File (folder.getFullPathName() + "/.."));
    // The recursive count covers the folder and "sub"; the next one covers the parent, which is
    // where ".." leads.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, true).size(), 0);
    EXPECT_EQ (folder.getParentDirectory().findChildFiles (juce::File::findFiles, false).size(), before);
    EXPECT_TRUE (unit.currentPresetFile.isEmpty());
}

TEST_F (ScalerPresets, SaveOverwritesTheLoadedPresetAfterConfirmation)
{
    writePreset ("a.midifxscale", 0.1);
    juce::PopupMenu menu;
    unit.buildUnitMenu (menu);
    unit.handleUnitMenuResult (1008);
    unit.amount = 0.75;

    // With a preset loaded, Save only opens the question. The file is written once the answer
    // arrives.
    unit.handleUnitMenuResult (1000);
    auto boxes = editorChildren<juce::CallOutBox>();
    ASSERT_EQ (boxes.size(), 1);
    EXPECT_NE (dynamic_cast<VxOverWritePresetWndw*> (boxes.getFirst()->getChildComponent (0)), nullptr);

    // Choice 0 confirms. It is passed in directly, in place of a click in the window.
    unit.handleSaveChoice (0);
    auto xml = juce::XmlDocument::parse (folder.getChildFile ("a.midifxscale"));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("presetname"), "a");
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("amount"), 0.75);
}

TEST_F (ScalerPresets, MissingFolderShowsTheMessage)
{
    processor->scalePresetFolder = folder.getChildFile ("gone").getFullPathName();
    juce::PopupMenu menu;
    unit.buildUnitMenu (menu);
    // A configured folder that does not exist still gives a "Preset" submenu, only an empty one.
    EXPECT_EQ (presetSubMenu (menu)->getNumItems(), 0);

    // "Save as..." reports the missing folder in a call-out.
    unit.handleUnitMenuResult (1001);
    auto boxes = editorChildren<juce::CallOutBox>();
    ASSERT_EQ (boxes.size(), 1);
    auto* message = dynamic_cast<VxMeessageWndw*> (boxes.getFirst()->getChildComponent (0));
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->getText(), "Preset folder not found");
    // The products are cut to whole pixels: 228.76 becomes 228 and 120.4 becomes 120.
    EXPECT_EQ (message->getWidth(), (int) (1204 * 0.19f));
    EXPECT_EQ (message->getHeight(), (int) (1204 * 0.1f));
}

TEST_F (ScalerPresets, OpenFolderShowsOnlyAFolderAndNeverThroughAShell)
{
    torvin_test::ShellTrap trap;
    // The opener is replaced before the menu is used, so the request ends up in the trap, which
    // records what it was given.
    unit.folderOpener = trap.makeOpener();
    juce::PopupMenu menu;

    processor->scalePresetFolder = trap.trapFolder.getFullPathName();
    unit.buildUnitMenu (menu);
    unit.handleUnitMenuResult (1002);
    // The record has to be the whole folder path as one bracketed entry, with nothing else run on
    // the way.
    EXPECT_EQ (trap.waitForArguments(), "[" + trap.trapFolder.getFullPathName() + "]\n");
    EXPECT_FALSE (trap.somethingRan());
    EXPECT_TRUE (editorChildren<juce::CallOutBox>().isEmpty());

    // An executable file in the folder's place is not started: the folder is missing.
    trap.forget();
    processor->scalePresetFolder = trap.trapFile.getFullPathName();
    unit.buildUnitMenu (menu);
    unit.handleUnitMenuResult (1002);
    EXPECT_FALSE (trap.somethingRan());
    // forget() cleared the first recording, so a file here could only come from the second
    // request.
    EXPECT_FALSE (trap.arguments.exists());
    EXPECT_EQ (editorChildren<juce::CallOutBox>().size(), 1);
}

TEST_F (ScalerPresets, ChosenFolderReachesTheSettings)
{
    // "mine" is never created: setting a folder does not require it to exist.
    const auto chosen = folder.getChildFile ("mine");
    unit.setUnitPresetFolder (chosen.getFullPathName());
    EXPECT_EQ (processor->scalePresetFolder, chosen.getFullPathName());
    // Read from disk, which shows that the setter saves the settings at once and does not only
    // change the processor's copy.
    const auto settings = PluginSettingState::getSettingsOptions().getDefaultFile().loadFileAsString();
    EXPECT_TRUE (settings.contains ("presetLocation_scale")) << settings;
    EXPECT_TRUE (settings.contains (chosen.getFileName()));

    unit.setUnitPresetFolder ({});
    EXPECT_TRUE (processor->scalePresetFolder.isEmpty());
    juce::PopupMenu menu;
    unit.buildUnitMenu (menu);
    // An empty folder setting gives no submenu at all, unlike a folder that is set but missing.
    EXPECT_EQ (presetSubMenu (menu), nullptr);
}

TEST_F (ScalerPresets, ArpeggiatorUnitKeepsItsOwnFolder)
{
    const auto scaler = processor->scalePresetFolder;
    const auto arp = folder.getChildFile ("arp");
    unit.unitId = 7;
    unit.setUnitPresetFolder (arp.getFullPathName());
    EXPECT_EQ (processor->arpPresetFolder, arp.getFullPathName());
    EXPECT_EQ (processor->scalePresetFolder, scaler);
    // A newly opened PropertiesFile reads the stored file, so the value does not come from
    // anything the unit holds in memory.
    juce::PropertiesFile settings (PluginSettingState::getSettingsOptions());
    EXPECT_EQ (settings.getValue ("presetLocation_arp"), arp.getFullPathName());

    // Changed behind the unit's back: building the menu must pick up the processor's current value
    // and not keep the unit's earlier one.
    processor->arpPresetFolder = folder.getChildFile ("other").getFullPathName();
    juce::PopupMenu menu;
    unit.buildUnitMenu (menu);
    EXPECT_EQ (unit.presetFolder, processor->arpPresetFolder);
}

TEST_F (ScalerPresets, FolderPermissionMessageIsTheEditorsMessageWindow)
{
    unit.showFolderPermissionMessage();
    // This message uses the editor's own message window, unlike the missing folder message, which
    // opens a call-out box.
    auto* message = editor->getMessageWindow();
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->title, "Folder permission denied.");
    EXPECT_EQ (message->text, "Please check the folder permissions.");
    EXPECT_TRUE (editorChildren<juce::CallOutBox>().isEmpty());
}

TEST_F (ScalerPresets, AudioUnitsHaveNoPresets)
{
    unit.isAudioRack = true;
    juce::PopupMenu menu;
    unit.buildUnitMenu (menu);
    // getNumItems leaves out separators, so the two are real entries.
    EXPECT_EQ (menu.getNumItems(), 2); // "Initialize" and "Delete This FX"
    // For an audio unit the setter is ignored, although the unit id is still 3 and would otherwise
    // select the scale folder.
    unit.setUnitPresetFolder ("/tmp/x");
    EXPECT_EQ (processor->scalePresetFolder, folder.getFullPathName());
}
} // namespace
