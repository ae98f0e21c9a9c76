/*
 * Drives saving, loading and listing of rack presets through the panel that the base fixture
 * supplies, with each test working in a temporary folder of its own. A load goes by position in
 * presetFiles, so a test scans the folder first and passes the index it gets to
 * loadRackPresetFile. The results are read back as the stored order text, the plugged kinds, the
 * current preset path and the collected messages. In the order text a token is the kind plus one,
 * followed by 0 for an open or 1 for a minimised unit, so kind 7 open reads 80.
 */
#include "gui/midifx/MidiFxRackFixture.h"
#include "support/HostileFiles.h"

namespace
{
using torvin_test::MidiFxRackFixture;

struct MidiFxRackPresets : public MidiFxRackFixture
{
    void SetUp() override
    {
        // The panel comes from the base fixture, so its SetUp has to run before presetFolder is
        // pointed at the new folder.
        MidiFxRackFixture::SetUp();
        // The random suffix keeps test runs that go on at the same time out of each other's files.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("torvin-mfx-presets-" + juce::String::toHexString (juce::Random().nextInt64()));
        folder.createDirectory();
        panel->presetFolder = folder.getFullPathName();
    }

    void TearDown() override
    {
        // Takes things down in the reverse order of SetUp: the folder goes while the fixture still
        // stands.
        folder.deleteRecursively();
        MidiFxRackFixture::TearDown();
    }

    // Rescans the folder and returns the position of f in presetFiles, or -1 if the scan did not
    // list it. The index is good until the next scan refills the list.
    int listed (const juce::File& f)
    {
        juce::PopupMenu menu;
        panel->scanPresetFolder (menu, folder.getFullPathName());
        return panel->presetFiles.indexOf (f.getFullPathName());
    }

    juce::File folder;
};

TEST_F (MidiFxRackPresets, FileNamesGetTheExtensionBeforeAnythingElse)
{
    // Only the exact lower-case ending counts as already there: "live.TORVINMFX" gets a second
    // one, and "live.v2" keeps its own dotted part in front of the new ending.
    const std::pair<const char*, const char*> cases[] = {
        { "live", "live.torvinmfx" },
        { "live.torvinmfx", "live.torvinmfx" },
        { "live.TORVINMFX", "live.TORVINMFX.torvinmfx" },
        { "live.v2", "live.v2.torvinmfx" },
    };
    for (const auto& [chosen, written] : cases)
        EXPECT_EQ (VxMidiFX_MainPanel::finalPresetFile (folder.getChildFile (chosen)).getFileName(), juce::String (written))
            << chosen;
    // A name that is nothing but the extension leaves no stem to save under, so the answer is the
    // empty File.
    EXPECT_EQ (VxMidiFX_MainPanel::finalPresetFile (folder.getChildFile (".torvinmfx")), juce::File());
}

TEST_F (MidiFxRackPresets, RoundTripThroughFileAndStateIsByteForByte)
{
    // Kind 7 goes first and kind 0 second. Minimising kind 0 turns its token from 10 into 11,
    // which gives the "MIDIFX:80 11" expected below.
    content().insertUnit (7, 0);
    content().insertUnit (0, 1);
    // Set without notification, so no click handling can be relied on to write the flag;
    // storeUnitOrder has to be called by hand.
    content().getUnit (0)->minimiseButton.setToggleState (true, juce::dontSendNotification);
    content().storeUnitOrder();
    setParameter ("fx_arpunit1_size", 7.0f);
    setParameter ("fx_arpunit1_stepvel3", 0.25f);
    setParameter ("fx_arpunit2_mode", 6.0f);
    ASSERT_TRUE (settle());

    const auto file = folder.getChildFile ("live.torvinmfx");
    // The chosen name has no extension, yet the file that must appear is live.torvinmfx.
    panel->onSaveFileChosen (folder.getChildFile ("live"));
    ASSERT_TRUE (file.existsAsFile());
    const auto bytes = file.loadFileAsString();
    // Pins the header down to its CR LF line ends and the blank line after it, with the order as
    // the first attribute of the root.
    EXPECT_TRUE (bytes.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<MidiFxRack midifx_order=\"MIDIFX:80 11\""));
    EXPECT_TRUE (bytes.contains ("presetname=\"live\""));
    auto xml = juce::XmlDocument::parse (file);
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumChildElements(), 2);
    // The children stand in rack order, not in order of kind: kind 7 comes before kind 0.
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "MidiFX_Arp");
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "MidiFX_Octave");

    // Change everything, load, save again: the same bytes.
    content().removeAllUnits();
    content().insertUnit (4, 0);
    setParameter ("fx_arpunit1_size", 15.0f);
    setParameter ("fx_arpunit1_stepvel3", 0.9f);
    setParameter ("fx_arpunit2_mode", 0.0f);
    ASSERT_TRUE (settle());

    panel->loadRackPresetFile (listed (file));
    ASSERT_TRUE (settle());
    EXPECT_EQ (storedOrder(), "MIDIFX:80 11");
    EXPECT_EQ (value ("fx_arpunit1_size"), 7.0f);
    EXPECT_NEAR (value ("fx_arpunit1_stepvel3"), 0.25f, 1.0e-4f);
    EXPECT_EQ (value ("fx_arpunit2_mode"), 6.0f);
    EXPECT_EQ (panel->currentPresetPath, file.getFullPathName());

    // No name is passed here. The load above made this file the current preset, so the save goes
    // back over it and must give the same text.
    panel->saveRackPresetAs (VxMidiFX_MainPanel::saveItemId);
    EXPECT_EQ (file.loadFileAsString(), bytes);

    // The rack also survives the plug-in state.
    juce::MemoryBlock stateData;
    processor->getStateInformation (stateData);
    // The rack is emptied first, so units found afterwards can only have come from the restored
    // state.
    content().removeAllUnits();
    processor->setStateInformation (stateData.getData(), (int) stateData.getSize());
    ASSERT_TRUE (settle());
    panel->refreshAfterPresetLoad();
    EXPECT_EQ (storedOrder(), "MIDIFX:80 11");
    EXPECT_EQ (content().pluggedKinds(), juce::Array<int> ({ 7, 0 }));
}

TEST_F (MidiFxRackPresets, EmptyRackSavesAndLoadsEmpty)
{
    const auto file = folder.getChildFile ("empty.torvinmfx");
    ASSERT_TRUE (panel->writeRackPreset (file));
    auto xml = juce::XmlDocument::parse (file);
    ASSERT_NE (xml, nullptr);
    // getStringAttribute also returns an empty text for a missing attribute, so this check is the
    // one that proves the empty order was written.
    EXPECT_TRUE (xml->hasAttribute ("midifx_order"));
    EXPECT_EQ (xml->getStringAttribute ("midifx_order"), "");
    EXPECT_EQ (xml->getNumChildElements(), 0);

    // Gives the load something to remove; on an empty rack the checks below would pass without any
    // load.
    content().insertUnit (2, 0);
    panel->loadRackPresetFile (listed (file));
    EXPECT_EQ (content().plugged.size(), 0);
    EXPECT_EQ (storedOrder(), "");
}

TEST_F (MidiFxRackPresets, MalformedFilesChangeNothing)
{
    content().insertUnit (5, 0);
    const auto before = storedOrder();
    // The third body carries a valid order in a tag that is never closed. An order read from a
    // half-parsed file must not reach the rack.
    const char* const bodies[] = { "", "not xml at all", "<MidiFxRack midifx_order=\"MIDIFX:80\"", "\xff\xfe\x00garbage" };
    int n = 0;
    for (auto* body : bodies)
    {
        const auto f = folder.getChildFile ("bad" + juce::String (n++) + ".torvinmfx");
        ASSERT_TRUE (f.replaceWithText (body));
        panel->loadRackPresetFile (listed (f));
        EXPECT_EQ (storedOrder(), before) << body;
        // A refused file must not become the current preset, or a later plain save would go over
        // it.
        EXPECT_NE (panel->currentPresetPath, f.getFullPathName()) << body;
    }
    EXPECT_EQ (content().pluggedKinds(), juce::Array<int> ({ 5 }));
}

// A listed preset that has since turned into a FIFO or a link to a device is
// refused at once and said so; the rack stays.
TEST_F (MidiFxRackPresets, ListedFileTurnedFifoOrDeviceIsRefusedAtOnce)
{
    content().insertUnit (5, 0);
    const auto before = storedOrder();
    const auto file = folder.getChildFile ("p.torvinmfx");
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never comes to an end,
    // so a plain read would hang on the first and run on without limit on the second.
    for (const bool fifo : { true, false })
    {
        ASSERT_TRUE (file.replaceWithText ("<MidiFxRack/>"));
        // The index is taken while the path is still a regular file; the file is swapped
        // afterwards, so the list entry is out of date when it is loaded.
        const int index = listed (file);
        ASSERT_TRUE (file.deleteFile());
        ASSERT_TRUE (fifo ? torvin_test::makeFifo (file) : torvin_test::linkTo (file, "/dev/zero"));

        // Cleared in each round, so the message found below belongs to this round and not to the
        // one before.
        messages.clear();
        EXPECT_TRUE (torvin_test::returnsWithoutWriter (file, [&] { panel->loadRackPresetFile (index); })) << fifo;
        EXPECT_EQ (storedOrder(), before) << fifo;
        EXPECT_NE (panel->currentPresetPath, file.getFullPathName()) << fifo;
        EXPECT_TRUE (messages.contains ("Preset file could not be read")) << fifo;
        // Frees the path, so that the next round can put a regular file there again.
        ASSERT_TRUE (file.deleteFile());
    }
}

TEST_F (MidiFxRackPresets, HandEditedOrderIsCheckedAndUnknownChildrenSkipped)
{
    const auto f = folder.getChildFile ("edited.torvinmfx");
    // Traced through the tokens: 80 is kind 7 open, the second 80 is a repeat and 999 lies beyond
    // the last kind, so both are dropped. -5 falls back to kind 0 open, and 21 and 31 are kinds 1
    // and 2 minimised. Written back, this is 80 10 21 31.
    ASSERT_TRUE (f.replaceWithText ("<MidiFxRack midifx_order=\"MIDIFX:80 80 999 -5 21 31\">"
                                    "<Bogus fx_harm_onoff=\"0\"/><MidiFX_Transpose fx_harm_onoff=\"0\" minimized=\"1\"/>"
                                    "</MidiFxRack>"));
    panel->loadRackPresetFile (listed (f));
    EXPECT_EQ (content().pluggedKinds(), juce::Array<int> ({ 7, 0, 1, 2 }));
    EXPECT_EQ (storedOrder(), "MIDIFX:80 10 21 31");
    // The 0 in the MidiFX_Transpose child arrives at unit 1 as a power button that is off.
    EXPECT_FALSE (content().getUnit (1)->powerButton.getToggleState());

    // Children in any order restore their own unit; a preset without an order empties the rack.
    ASSERT_TRUE (f.replaceWithText ("<MidiFxRack><MidiFX_Octave fx_harm_onoff=\"1\"/></MidiFxRack>"));
    panel->loadRackPresetFile (listed (f));
    EXPECT_EQ (content().plugged.size(), 0);
    EXPECT_EQ (storedOrder(), "");
}

TEST_F (MidiFxRackPresets, OverwriteQuestionIsAboutTheCompletedName)
{
    const auto existing = folder.getChildFile ("Pad.torvinmfx");
    ASSERT_TRUE (existing.replaceWithText ("keep me"));
    juce::File asked;
    // Stands in for the dialog: it records the file asked about and leaves the save pending until
    // answerSaveChoice is called.
    panel->overwriteQuestion = [&asked] (const juce::File& f) { asked = f; };
    content().insertUnit (7, 0);

    // No file is called plain "Pad", so a check made before the extension is added would find
    // nothing to ask about and overwrite Pad.torvinmfx.
    panel->onSaveFileChosen (folder.getChildFile ("Pad"));
    EXPECT_EQ (asked, existing);
    EXPECT_EQ (existing.loadFileAsString(), "keep me");

    // The answer 0 goes ahead with the overwrite. Only now do the file, the current preset path
    // and the last save folder change.
    panel->answerSaveChoice (0);
    EXPECT_TRUE (existing.loadFileAsString().contains ("MidiFX_Arp"));
    EXPECT_EQ (panel->currentPresetPath, existing.getFullPathName());
    EXPECT_EQ (panel->lastSaveFolder, folder.getFullPathName());
}

TEST_F (MidiFxRackPresets, FailedWriteKeepsTheOldFileAndSaysSo)
{
    // A target that cannot be replaced (a folder holding a file) makes the
    // final step fail, also when run as root.
    const auto target = folder.getChildFile ("Locked.torvinmfx");
    ASSERT_TRUE (target.createDirectory());
    ASSERT_TRUE (target.getChildFile ("inside").replaceWithText ("old"));
    EXPECT_FALSE (panel->writeRackPreset (target));
    // The old content must still be there, which shows that the target was not cleared ahead of
    // the step that failed.
    EXPECT_EQ (target.getChildFile ("inside").loadFileAsString(), "old");
    EXPECT_TRUE (messages.contains ("Preset could not be saved"));
    EXPECT_NE (panel->currentPresetPath, target.getFullPathName());
}

// "Save" over a preset whose folder has gone meanwhile is refused as a folder
// that cannot be written, before anything is tried.
TEST_F (MidiFxRackPresets, SaveIntoAFolderThatIsGoneSaysPermissionDenied)
{
    const auto sub = folder.getChildFile ("Gone");
    ASSERT_TRUE (sub.createDirectory());
    const auto file = sub.getChildFile ("Lost.torvinmfx");
    content().insertUnit (0, 0);
    // This write makes Lost.torvinmfx the current preset, so the plain save below has a target
    // without asking for a name.
    ASSERT_TRUE (panel->writeRackPreset (file));
    ASSERT_TRUE (sub.deleteRecursively());

    messages.clear();
    panel->saveRackPresetAs (VxMidiFX_MainPanel::saveItemId);
    // Joining the messages checks their number too: a second one, from a write tried after all,
    // would show up behind a bar.
    EXPECT_EQ (messages.joinIntoString ("|"), "Folder permission denied.");
    EXPECT_FALSE (sub.exists());
}

TEST_F (MidiFxRackPresets, CancelledFolderChooserKeepsTheFolder)
{
    const auto before = panel->presetFolder;
    // An empty list and a list holding one empty File both count as a cancelled chooser.
    panel->onPresetFolderChosen ({});
    panel->onPresetFolderChosen ({ juce::File() });
    EXPECT_EQ (panel->presetFolder, before);
    // "sub" is never created on disk; the chosen path is taken over as it is.
    panel->onPresetFolderChosen ({ folder.getChildFile ("sub") });
    EXPECT_EQ (panel->presetFolder, folder.getChildFile ("sub").getFullPathName());
}

TEST_F (MidiFxRackPresets, MissingFolderIsReportedNotOpened)
{
    panel->presetFolder = folder.getChildFile ("nowhere").getFullPathName();
    panel->saveRackPresetAs (VxMidiFX_MainPanel::saveAsItemId);
    panel->handleRackMenuResult (VxMidiFX_MainPanel::openFolderItemId); // no editor: no folder setting
    // Each of the two calls must add exactly one message, so the whole list is compared.
    EXPECT_EQ (messages, juce::StringArray ({ "Preset folder not found", "Preset folder not found" }));
}

TEST_F (MidiFxRackPresets, PresetMenuListsSubFoldersThenOwnFiles)
{
    folder.getChildFile ("A").createDirectory();
    folder.getChildFile ("A/B").createDirectory();
    folder.getChildFile ("A/x.torvinmfx").replaceWithText ("<MidiFxRack/>");
    folder.getChildFile ("A/B/y.torvinmfx").replaceWithText ("<MidiFxRack/>");
    folder.getChildFile ("z.torvinmfx").replaceWithText ("<MidiFxRack/>");
    folder.getChildFile ("other.txt").replaceWithText ("");

    juce::PopupMenu menu;
    // Sub-folders are scanned before the files beside them at the top, while inside A its own file
    // x comes ahead of the one in A/B. other.txt is left out for its extension.
    panel->scanPresetFolder (menu, folder.getFullPathName());
    ASSERT_EQ (panel->presetFiles.size(), 3);
    EXPECT_EQ (panel->presetFiles[0], folder.getChildFile ("A/x.torvinmfx").getFullPathName());
    EXPECT_EQ (panel->presetFiles[1], folder.getChildFile ("A/B/y.torvinmfx").getFullPathName());
    EXPECT_EQ (panel->presetFiles[2], folder.getChildFile ("z.torvinmfx").getFullPathName());

    juce::StringArray top;
    // The iterator does not enter sub-menus, so finding B here means that it hangs beside A and
    // not inside it. Sub-menu entries have id 0, and z, at index 2 of presetFiles, has id 1009.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        top.add (it.getItem().text + ":" + juce::String (it.getItem().itemID));
    EXPECT_EQ (top, juce::StringArray ({ "A:0", "B:0", "z:1009" }));
}
} // namespace
