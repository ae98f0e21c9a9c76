/*
 * Saves racks as XML preset files in a throwaway folder and loads them back. A chosen name is
 * first completed with the extension; if that file exists, a question comes before anything is
 * written. Loading goes by index into presetFiles, the list a folder scan fills, so a scan has to
 * come first. A file that cannot be read leaves the rack and the current preset path as they were
 * and adds a message that the tests look for.
 */
#include "gui/fxrack/RackFxFixture.h"
#include "support/HostileFiles.h"

namespace
{
using torvin_test::RackFxFixture;

struct RackPresets : public RackFxFixture
{
    void SetUp() override
    {
        // The base makes the panel, so it has to run before presetFolder is set; TearDown goes the
        // other way round.
        RackFxFixture::SetUp();
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("torvin-rack-presets-" + juce::String::toHexString (juce::Random().nextInt64()));
        folder.createDirectory();
        panel->presetFolder = folder.getFullPathName();
    }

    void TearDown() override
    {
        folder.deleteRecursively();
        RackFxFixture::TearDown();
    }

    // Lists the folder as the rack menu does; returns the index of a file.
    int listed (const juce::File& f)
    {
        juce::PopupMenu menu;
        // Scanning fills presetFiles, and the index returned refers to that list; a file the scan
        // did not pick up gives -1.
        panel->scanPresetFolder (menu, folder.getFullPathName());
        return panel->presetFiles.indexOf (f.getFullPathName());
    }

    juce::File folder;
};

TEST_F (RackPresets, FileNamesGetTheExtensionBeforeAnythingElse)
{
    struct Case
    {
        const char* chosen;
        const char* written;
    };
    // The extension test is case-sensitive, so Lead.TORVINAFX gets a second extension. A dot in
    // the name is no extension either: Lead.v2 becomes Lead.v2.torvinafx.
    const Case cases[] = {
        { "Lead", "Lead.torvinafx" },
        { "Lead.torvinafx", "Lead.torvinafx" },
        { "Lead.TORVINAFX", "Lead.TORVINAFX.torvinafx" },
        { "Lead.v2", "Lead.v2.torvinafx" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (VxRackFx_MainPanel::finalPresetFile (folder.getChildFile (c.chosen)).getFileName(),
                   juce::String (c.written))
            << c.chosen;
    // A name that is nothing but the extension yields a File with no path.
    EXPECT_EQ (VxRackFx_MainPanel::finalPresetFile (folder.getChildFile (".torvinafx")), juce::File());
}

TEST_F (RackPresets, RoundTripIsByteForByte)
{
    content().insertUnit (10, 0);
    content().insertUnit (32, 1);
    content().insertUnit (34, 2);
    content().getUnit (32)->minimiseButton.setToggleState (true, juce::dontSendNotification);
    // The button was set without notification, so the order is stored by hand to get the minimised
    // flag into the text as 321.
    content().storeUnitOrder();
    setParameter ("fx_delay_fb", 0.61f);
    setParameter ("fx_scope_zoom", 2.0f);

    const auto first = folder.getChildFile ("One.torvinafx");
    panel->onSaveFileChosen (folder.getChildFile ("One"));
    ASSERT_TRUE (first.existsAsFile());
    const auto bytes = first.loadFileAsString();
    EXPECT_TRUE (bytes.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<AudioFxRack fx_order=\"FxChain:100 321 340\""));
    EXPECT_TRUE (bytes.contains ("presetname=\"One\""));

    // Change everything, load, write again under the same name.
    content().removeAllUnits();
    content().insertUnit (20, 0);
    setParameter ("fx_delay_fb", 0.1f);
    setParameter ("fx_scope_zoom", 0.5f);

    panel->loadRackPresetFile (listed (first));
    EXPECT_EQ (storedOrder(), "FxChain:100 321 340");
    EXPECT_NEAR (value ("fx_delay_fb"), 0.61f, 1.0e-4f);
    EXPECT_NEAR (value ("fx_scope_zoom"), 2.0f, 1.0e-4f);
    EXPECT_EQ (panel->currentPresetPath, first.getFullPathName());

    // Saves to the preset just loaded, whose path is now the current one. Equal bytes mean that
    // the order, the flag and the parameter values changed in between all came back.
    panel->saveRackPresetAs (VxRackFx_MainPanel::saveItemId);
    EXPECT_EQ (first.loadFileAsString(), bytes);
}

TEST_F (RackPresets, EmptyRackWritesEmptyOrderAndNoChildren)
{
    const auto file = folder.getChildFile ("Empty.torvinafx");
    ASSERT_TRUE (panel->writeRackPreset (file));
    auto xml = juce::XmlDocument::parse (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("fx_order"), "");
    // getStringAttribute gives an empty string for a missing attribute too, so its presence is
    // checked separately.
    EXPECT_TRUE (xml->hasAttribute ("fx_order"));
    EXPECT_EQ (xml->getNumChildElements(), 0);
}

// Typing a name without extension whose completed file exists asks about
// that file, and leaves it untouched until the answer.
TEST_F (RackPresets, OverwriteQuestionIsAboutTheCompletedName)
{
    const auto existing = folder.getChildFile ("Pad.torvinafx");
    ASSERT_TRUE (existing.replaceWithText ("keep me"));

    juce::File asked;
    // Replaces the question with a recorder, so the save stays pending until answerSaveChoice
    // gives the answer; 0 means overwrite.
    panel->overwriteQuestion = [&asked] (const juce::File& f) { asked = f; };
    content().insertUnit (18, 0);
    panel->onSaveFileChosen (folder.getChildFile ("Pad"));
    EXPECT_EQ (asked, existing);
    EXPECT_EQ (existing.loadFileAsString(), "keep me");

    panel->answerSaveChoice (0);
    EXPECT_TRUE (existing.loadFileAsString().contains ("AudioFX_Comb"));
    EXPECT_EQ (panel->currentPresetPath, existing.getFullPathName());
}

TEST_F (RackPresets, FailedWriteKeepsTheOldFileAndSaysSo)
{
    const auto target = folder.getChildFile ("Locked.torvinafx");
    ASSERT_TRUE (target.replaceWithText ("old"));
    folder.setReadOnly (true);
    const bool written = panel->writeRackPreset (target);
    // The permission comes back before the checks, so TearDown can delete the folder whatever they
    // find.
    folder.setReadOnly (false);
    if (! written)
    {
        EXPECT_EQ (target.loadFileAsString(), "old");
        EXPECT_TRUE (messages.contains ("Preset could not be saved"));
        EXPECT_TRUE (panel->currentPresetPath.isEmpty());
    }
    // (Run as root the folder stays writable; then the write simply succeeds.)
}

TEST_F (RackPresets, FileThatDoesNotParseChangesNothing)
{
    content().insertUnit (22, 0);
    const auto good = folder.getChildFile ("Good.torvinafx");
    // Writing makes Good the current preset, the path that each failed load below must leave in
    // place.
    ASSERT_TRUE (panel->writeRackPreset (good));
    // Unclosed, truncated in its first tag, empty, not text.
    const char* const bodies[] = { "<AudioFxRack fx_order=\"FxChain:100\"><oops", "<AudioFxRack fx_order=\"FxChain:100\"", "",
                                   "\xff\xfe\x00garbage" };
    int n = 0;
    for (auto* body : bodies)
    {
        const auto bad = folder.getChildFile ("Bad" + juce::String (n++) + ".torvinafx");
        ASSERT_TRUE (bad.replaceWithText (body));
        messages.clear();
        panel->loadRackPresetFile (listed (bad));
        EXPECT_EQ (storedOrder(), "FxChain:220") << body;
        EXPECT_EQ (panel->currentPresetPath, good.getFullPathName()) << body;
        EXPECT_TRUE (messages.contains ("Preset file could not be read")) << body;
    }

    // A folder or a vanished file does nothing either.
    const int index = listed (good);
    // Deleted after the listing, so the index is still valid but the file is gone; 999 lies beyond
    // the list.
    good.deleteFile();
    panel->loadRackPresetFile (index);
    panel->loadRackPresetFile (999);
    EXPECT_EQ (storedOrder(), "FxChain:220");
}

// A listed preset that has since turned into a FIFO or a link to a device is
// refused at once and said so; the rack stays.
TEST_F (RackPresets, ListedFileTurnedFifoOrDeviceIsRefusedAtOnce)
{
    content().insertUnit (22, 0);
    const auto file = folder.getChildFile ("p.torvinafx");
    for (const bool fifo : { true, false })
    {
        ASSERT_TRUE (file.replaceWithText ("<AudioFxRack/>"));
        // Listed while it is still a regular file and replaced afterwards, so the refusal has to
        // come at load time, not from the scan.
        const int index = listed (file);
        ASSERT_TRUE (file.deleteFile());
        ASSERT_TRUE (fifo ? torvin_test::makeFifo (file) : torvin_test::linkTo (file, "/dev/zero"));

        messages.clear();
        // Opening a FIFO for reading normally blocks until someone opens it for writing, and
        // /dev/zero never reaches an end, so a plain read to the end would hang in either case.
        EXPECT_TRUE (torvin_test::returnsWithoutWriter (file, [&] { panel->loadRackPresetFile (index); })) << fifo;
        EXPECT_EQ (storedOrder(), "FxChain:220") << fifo;
        EXPECT_NE (panel->currentPresetPath, file.getFullPathName()) << fifo;
        EXPECT_TRUE (messages.contains ("Preset file could not be read")) << fifo;
        ASSERT_TRUE (file.deleteFile());
    }
}

TEST_F (RackPresets, PresetOrderDecidesWhatIsPlugged)
{
    juce::ValueTree preset ("AudioFxRack");
    // 291 plugs type 29 minimised, the second 100 is a repeat, and 990 would be type 99, out of
    // range; that leaves 291 100.
    preset.setProperty ("fx_order", "FxChain:291 100 100 990", nullptr);
    juce::ValueTree comp ("AudioFX_Comp");
    // Both children use the same fx_harm_onoff key; the child's name decides which unit it
    // switches, here type 29 and further down the chorus.
    comp.setProperty ("fx_harm_onoff", false, nullptr);
    comp.setProperty ("minimized", false, nullptr);
    preset.appendChild (comp, nullptr);
    juce::ValueTree chorus ("AudioFX_Chorus"); // restored, not plugged
    chorus.setProperty ("fx_harm_onoff", false, nullptr);
    preset.appendChild (chorus, nullptr);
    preset.appendChild (juce::ValueTree ("Unknown"), nullptr);

    content().loadRackPreset (preset);
    EXPECT_EQ (storedOrder(), "FxChain:291 100");
    // The flag in the order text wins over the child's minimized property, which says false.
    EXPECT_TRUE (content().getUnit (29)->minimiseButton.getToggleState());
    EXPECT_FALSE (content().getUnit (29)->powerButton.getToggleState());
    EXPECT_EQ (value ("fx_chorus_onoff"), 0.0f);

    // A preset without fx_order empties the rack instead of leaving it alone.
    juce::ValueTree noOrder ("AudioFxRack");
    content().loadRackPreset (noOrder);
    EXPECT_EQ (content().getNumPlugged(), 0);
}

TEST_F (RackPresets, MenuListsSubfoldersFlatThenOwnFilesAndTicksCurrent)
{
    const auto a = folder.getChildFile ("A");
    const auto b = a.getChildFile ("B");
    b.createDirectory();
    a.getChildFile ("a1.torvinafx").replaceWithText ("<AudioFxRack/>");
    b.getChildFile ("b1.torvinafx").replaceWithText ("<AudioFxRack/>");
    folder.getChildFile ("top.torvinafx").replaceWithText ("<AudioFxRack/>");
    folder.getChildFile ("other.txt").replaceWithText ("x");
    panel->currentPresetPath = b.getChildFile ("b1.torvinafx").getFullPathName();

    juce::PopupMenu menu;
    panel->scanPresetFolder (menu, folder.getFullPathName());
    // A's file comes first, then B's, then the folder's own. B lies inside A yet gets its own
    // entry beside it in the top menu, and other.txt is left out.
    ASSERT_EQ (panel->presetFiles.size(), 3);
    EXPECT_TRUE (panel->presetFiles[0].endsWith ("a1.torvinafx"));
    EXPECT_TRUE (panel->presetFiles[1].endsWith ("b1.torvinafx"));
    EXPECT_TRUE (panel->presetFiles[2].endsWith ("top.torvinafx"));

    juce::StringArray top;
    bool tickedB1 = false;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        top.add (it.getItem().text);
        if (auto* sub = it.getItem().subMenu.get())
            for (juce::PopupMenu::MenuItemIterator s (*sub, false); s.next();)
                tickedB1 = tickedB1 || (s.getItem().text == "b1" && s.getItem().isTicked);
    }
    EXPECT_EQ (top.joinIntoString (","), "A,B,top");
    EXPECT_TRUE (tickedB1);
}

TEST_F (RackPresets, CancelledFolderChooserKeepsTheFolder)
{
    // Cancelling is tried as an empty list and as a list holding one empty File; neither changes
    // the folder.
    panel->onPresetFolderChosen ({});
    EXPECT_EQ (panel->presetFolder, folder.getFullPathName());
    panel->onPresetFolderChosen ({ juce::File() });
    EXPECT_EQ (panel->presetFolder, folder.getFullPathName());
}

TEST_F (RackPresets, MissingFolderSaysNotFound)
{
    panel->presetFolder = folder.getChildFile ("gone").getFullPathName();
    // Three actions give three messages: the first two meet a path that does not exist, the third
    // an empty one. None of them leaves a chooser open.
    panel->handleRackMenuResult (VxRackFx_MainPanel::saveAsItemId);
    panel->handleRackMenuResult (VxRackFx_MainPanel::openFolderItemId);
    panel->presetFolder.clear();
    panel->handleRackMenuResult (VxRackFx_MainPanel::saveItemId);
    EXPECT_EQ (messages.joinIntoString ("|"), "Preset folder not found|Preset folder not found|Preset folder not found");
    EXPECT_EQ (panel->chooser, nullptr);
}
} // namespace
