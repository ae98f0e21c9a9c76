/*
 * Runs the preset menu of the step sequencer pages against real files: scanning a folder into menu
 * items, saving, loading and refusing what is no shape. The fixture builds a page for each of the
 * three units inside a fake editor that holds the shape folder and collects messages.
 * buildShapePresetMenu() fills shapeFiles and loadShapePreset() takes an index into that list, so
 * a scan has to come before a load. A loaded shape passes from the file to the envelope editor and
 * on to the engine's table, and the tests look at each of these stages.
 */
#include <gtest/gtest.h>

#include "gui/modsrc/Torvin_StepSeqUnitPanel.h"
#include "gui/support/FakePresetEditor.h"
#include "gui/support/ProcessorStateFixture.h"
#include "support/HostileFiles.h"

namespace
{
using torvin_test::ProcessorStateFixture;

// Keeps the shape folder in memory. Counting the writes lets a test tell "not written" from
// "written with the same text".
struct ShapeEditor : public torvin_test::FakePresetEditor
{
    juce::String getShapePresetFolder() const override { return shapeFolder; }
    void setShapePresetFolder (const juce::String& folder) override
    {
        shapeFolder = folder;
        ++folderWrites;
    }
    juce::String shapeFolder;
    int folderWrites = 0;
};

struct ShapePresets : public ProcessorStateFixture
{
    void SetUp() override
    {
        // Comes first because the pages below are built on the processor that the base class sets
        // up.
        ProcessorStateFixture::SetUp();
        // A name of its own: test processes run side by side.
        root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getNonexistentChildFile ("shapes-" + juce::String::toHexString (juce::Random().nextInt64()), "", false);
        ASSERT_TRUE (root.createDirectory());
        for (int u = 0; u < 3; ++u)
        {
            pages[(size_t) u] = std::make_unique<Torvin_StepSeqUnitPanel> (&processor->stepSeqData, processor->mpeEnvTree, u);
            pages[(size_t) u]->attachParameters (state());
            editor.addAndMakeVisible (*pages[(size_t) u]);
            pages[(size_t) u]->setBounds (0, 0, 1100, 250);
        }
        // Set directly and not through setShapePresetFolder(), so folderWrites still starts at 0.
        editor.shapeFolder = root.getFullPathName();
    }

    void TearDown() override
    {
        // The pages hold a pointer into the processor and are attached to its parameters, so they
        // have to go before the base class tears down.
        for (auto& p : pages)
            p.reset();
        root.deleteRecursively();
        ProcessorStateFixture::TearDown();
    }

    // Units count from 0 here: ctrl (2) belongs to what the comments and the files call unit 3.
    Torvin_StepSeqCtrlPanel& ctrl (int unit) { return pages[(size_t) unit]->controlPanel; }
    Torvin_MenvEnvDrawPanel& envelope (int unit) { return pages[(size_t) unit]->envelopeEditor; }

    // Gives a unit a shape from x/y pairs alone; the point types follow from the position. Four
    // points get the types 0, 2, 2 and 1: start, two inner points, end.
    void loadShape (int unit, std::initializer_list<std::pair<double, double>> points)
    {
        juce::XmlElement xml ("mpenv_unit" + juce::String (unit + 1));
        int type = 0;
        int i = 0;
        for (const auto& [x, y] : points)
        {
            // The increment makes i count from 1, which both the tag ("poinst1") and the
            // comparisons for the type below rely on.
            auto* p = xml.createNewChildElement ("poinst" + juce::String (++i));
            p->setAttribute ("xfactor", x);
            p->setAttribute ("yfactor", y);
            p->setAttribute ("breakflag", 1);
            p->setAttribute ("ptype", i == 1 ? 0 : i == (int) points.size() ? 1 : 2);
            juce::ignoreUnused (type);
        }
        envelope (unit).loadFromState (xml);
    }

    // Texts (with "/" for a sub-menu level) and ids of the menu's items.
    static void listItems (const juce::PopupMenu& menu, const juce::String& prefix, juce::StringArray& out)
    {
        // Walks the menu depth first. An item becomes "Preset/a/x1=1004", with "*" added when it
        // is ticked; a sub-menu gets a line of its own without an id, and separators are left out.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& item = it.getItem();
            if (item.subMenu != nullptr)
            {
                out.add (prefix + item.text + "/");
                listItems (*item.subMenu, prefix + item.text + "/", out);
            }
            else if (! item.isSeparator)
                out.add (prefix + item.text + "=" + juce::String (item.itemID) + (item.isTicked ? "*" : ""));
        }
    }

    juce::File root;
    ShapeEditor editor;
    std::array<std::unique_ptr<Torvin_StepSeqUnitPanel>, 3> pages;
};

TEST_F (ShapePresets, MenuListsSubFoldersThenRootFiles)
{
    for (const char* path : { "a/x1.mpeshape", "a/x2.mpeshape", "a/c/deep.mpeshape", "B/b.mpeshape", "r.mpeshape", "note.txt" })
    {
        // The parent folder is made first, since writing a file does not create it. The content
        // holds no points, yet the files are expected in the menu: listing goes by name, not by
        // content.
        root.getChildFile (path).getParentDirectory().createDirectory();
        root.getChildFile (path).replaceWithText ("<x/>");
    }

    juce::StringArray items;
    // The commands hold ids 1000 to 1003, and shapes count up from 1004 in the order listed.
    // Folder "c" lies inside "a" on disk but appears beside it, after a's own files. "a" comes
    // before "B", so case does not decide the order, and note.txt is missing because of its
    // extension.
    listItems (ctrl (0).createPresetMenu(), {}, items);
    const juce::StringArray expected { "Preset/", "Preset/a/", "Preset/a/x1=1004", "Preset/a/x2=1005", "Preset/c/",
                                       "Preset/c/deep=1006", "Preset/B/", "Preset/B/b=1007", "Preset/r=1008",
                                       "Save=1000", "Save as...=1001", "Open Preset Folder=1002", "Set Preset Folder=1003" };
    EXPECT_EQ (items, expected) << items.joinIntoString (" ");

    // With no folder set the "Preset" sub-menu disappears, while the commands keep their ids.
    editor.shapeFolder = {};
    items.clear();
    listItems (ctrl (0).createPresetMenu(), {}, items);
    EXPECT_EQ (items, juce::StringArray ({ "Save=1000", "Save as...=1001", "Open Preset Folder=1002", "Set Preset Folder=1003" }));
}

// Names typed in the save dialog: the extension is settled first; an
// existing file is only replaced after the overwrite question.
TEST_F (ShapePresets, SaveAsSettlesTheExtensionBeforeTheOverwriteQuestion)
{
    loadShape (2, { { -0.0015, 0.9 }, { 0.5, 0.3 }, { 0.98, 0.9 } });
    ctrl (2).saveShapePresetAs (root.getChildFile ("up"));
    const auto written = root.getChildFile ("up.mpeshape");
    ASSERT_TRUE (written.existsAsFile());
    // The stored name is the file name without its extension.
    EXPECT_EQ (juce::parseXML (written)->getStringAttribute ("presetname"), "up");

    ctrl (2).saveShapePresetAs (root.getChildFile ("LOUD.MPESHAPE"));
    EXPECT_TRUE (root.getChildFile ("LOUD.MPESHAPE").existsAsFile());
    // Two files in all, so the upper-case name did not gain a second extension.
    EXPECT_EQ (root.findChildFiles (juce::File::findFiles, false).size(), 2);

    // A marker text that no save would produce, so any write to the file shows.
    written.replaceWithText ("old");
    // The typed "up" does not exist, but "up.mpeshape" does. Testing for an existing file before
    // the extension is added would miss it and replace it unasked.
    ctrl (2).saveShapePresetAs (root.getChildFile ("up"));
    EXPECT_EQ (written.loadFileAsString(), "old") << "replaced without asking";
    // Answers the pending question; choice 0 goes ahead with the overwrite.
    ctrl (2).handleSaveChoice (0);
    EXPECT_NE (written.loadFileAsString(), "old");
    EXPECT_EQ (root.findChildFiles (juce::File::findFiles, false).size(), 2) << "no stray temporary file";
}

TEST_F (ShapePresets, FailedWriteIsReportedAndLeavesNoFile)
{
    const auto notAFolder = root.getChildFile ("plain");
    notAFolder.replaceWithText ("x");
    // The parent of the target is a plain file, so the write fails whatever rights the user has.
    EXPECT_FALSE (ctrl (0).writeShapeFile (notAFolder.getChildFile ("s.mpeshape")));
    EXPECT_TRUE (editor.messages.contains ("Save failed"));
    EXPECT_EQ (notAFolder.loadFileAsString(), "x");
}

// A shape saved by unit 3 loads into unit 1 unchanged, reaches the engine,
// and saves back to the same bytes.
TEST_F (ShapePresets, ShapesRoundTripBetweenUnits)
{
    loadShape (2, { { -0.0015, 0.9 }, { 0.3, 0.2 }, { 0.6, 0.5 }, { 0.98, 0.9 } });
    ctrl (2).saveShapePresetAs (root.getChildFile ("s"));
    const auto first = root.getChildFile ("s.mpeshape");
    ASSERT_TRUE (first.existsAsFile());

    // The menu itself is not used; it is built because the scan fills shapeFiles, which the load
    // below indexes.
    juce::PopupMenu scratch;
    ctrl (0).buildShapePresetMenu (scratch, root.getFullPathName());
    // The engine's version number is read before the load so that a newly delivered table can be
    // told from the old one. The check below asks for a larger value, not for exactly one more, so
    // several updates in one load are fine.
    const auto versionBefore = processor->stepSeqData.units[0].tableVersion.load();
    ctrl (0).loadShapePreset (0);
    EXPECT_EQ (ctrl (0).currentShapeFile, first.getFullPathName());
    EXPECT_EQ (envelope (0).getNumPoints(), 4);
    EXPECT_GT (processor->stepSeqData.units[0].tableVersion.load(), versionBefore);

    // A separate folder lets the copy keep the name "s". Another file name would change the stored
    // preset name, and the texts would differ in more than the unit tag.
    const auto copy = root.getChildFile ("again");
    copy.createDirectory();
    ctrl (0).saveShapePresetAs (copy.getChildFile ("s"));
    const auto second = copy.getChildFile ("s.mpeshape");
    EXPECT_EQ (second.loadFileAsString().replace ("mpenv_unit1", "mpenv_unit3"), first.loadFileAsString());

    // The loaded file is ticked, and Save overwrites it in place.
    juce::StringArray items;
    // The copy in "again" is now listed first because sub-folders come before root files, so the
    // loaded file has moved to firstShapeId + 1.
    listItems (ctrl (0).createPresetMenu(), {}, items);
    EXPECT_TRUE (items.contains ("Preset/s=" + juce::String (Torvin_StepSeqCtrlPanel::firstShapeId + 1) + "*"))
        << items.joinIntoString (" ");
    // Two points in place of four, so the count below shows that the file was written again.
    loadShape (0, { { -0.0015, 0.9 }, { 0.98, 0.1 } });
    // Save goes to the file that was loaded, not to the copy just made, and writes without an
    // overwrite question.
    ctrl (0).handlePresetMenuResult (Torvin_StepSeqCtrlPanel::saveId);
    auto saved = juce::parseXML (first);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getNumChildElements(), 2);
    EXPECT_EQ (saved->getStringAttribute ("presetname"), "s");
}

// Files that are no shape change nothing in the editor or the state.
TEST_F (ShapePresets, MalformedFilesChangeNothing)
{
    loadShape (0, { { -0.0015, 0.9 }, { 0.4, 0.4 }, { 0.98, 0.9 } });
    // Text of the whole unit tree, so a change to any point or attribute would show.
    const auto before = envelope (0).copyUnitTree().createXml()->toString();

    const char* bad[] = {
        "not xml at all",
        "<mpenv_unit1><poinst1 xfactor=\"0.1\" yfactor=\"0.5\"/></mpenv_unit1>",
        "<mpenv_unit1><a xfactor=\"nan\" yfactor=\"0.5\"/><b xfactor=\"0.9\" yfactor=\"abc\"/></mpenv_unit1>",
        "",
    };
    int i = 0;
    for (const auto* text : bad)
        root.getChildFile ("bad" + juce::String (i++) + ".mpeshape").replaceWithText (text);

    juce::PopupMenu scratch;
    ctrl (0).buildShapePresetMenu (scratch, root.getFullPathName());
    // Bad files are listed too, as the scan does not parse them. All four must be there, or the
    // loads below would miss the list and prove nothing.
    ASSERT_EQ (ctrl (0).shapeFiles.size(), 4);
    for (int k = 0; k < 4; ++k)
    {
        ctrl (0).loadShapePreset (k);
        EXPECT_EQ (envelope (0).copyUnitTree().createXml()->toString(), before) << k;
    }
    // The list holds indices 0 to 3, so both calls lie outside it and only have to return.
    ctrl (0).loadShapePreset (99);
    ctrl (0).loadShapePreset (-1);
}

// A listed shape that is nested too deep, or has turned into a FIFO or a
// link to a device since the menu was built, is refused at once with a
// message; the envelope and the current shape stay. A new scan leaves the
// FIFO and the device out.
TEST_F (ShapePresets, HostileShapeFilesAreRefusedWithAMessage)
{
    loadShape (0, { { -0.0015, 0.9 }, { 0.4, 0.4 }, { 0.98, 0.9 } });
    const auto before = envelope (0).copyUnitTree().createXml()->toString();
    const auto current = ctrl (0).currentShapeFile;

    // make puts the obstacle at the given path and tells whether that worked; listed says whether
    // a new scan still shows it. The nested file stays listed because it is an ordinary file with
    // the right extension.
    struct Case { const char* name; std::function<bool (const juce::File&)> make; bool listed; };
    const Case cases[] = {
        { "nested 300,000 deep", [] (const juce::File& f) { return f.replaceWithText (torvin_test::deeplyNested ("mpenv_unit1", 300000)); }, true },
        { "FIFO", [] (const juce::File& f) { return torvin_test::makeFifo (f); }, false },
        { "link to /dev/zero", [] (const juce::File& f) { return torvin_test::linkTo (f, "/dev/zero"); }, false },
    };

    const auto file = root.getChildFile ("s.mpeshape");
    for (const auto& c : cases)
    {
        // The scan has to see an ordinary file first, so that the path gets into shapeFiles; the
        // swap below then leaves the list out of date on purpose.
        ASSERT_TRUE (file.replaceWithText ("listed"));
        juce::PopupMenu scratch;
        ctrl (0).buildShapePresetMenu (scratch, root.getFullPathName());
        ASSERT_EQ (ctrl (0).shapeFiles.size(), 1) << c.name;

        ASSERT_TRUE (file.deleteFile());
        ASSERT_TRUE (c.make (file)) << c.name;
        // Emptied for each case, so the exact comparison below accepts one message and no more.
        editor.messages.clear();
        // Opening a FIFO for reading normally blocks until someone opens it for writing, and
        // /dev/zero never ends. Either would hang a load that simply opened the path and read to
        // the end.
        EXPECT_TRUE (torvin_test::returnsWithoutWriter (file, [&] { ctrl (0).loadShapePreset (0); })) << c.name;
        EXPECT_EQ (editor.messages, juce::StringArray ({ "Shape file could not be read" })) << c.name;
        EXPECT_EQ (envelope (0).copyUnitTree().createXml()->toString(), before) << c.name;
        EXPECT_EQ (ctrl (0).currentShapeFile, current) << c.name;

        juce::PopupMenu rescan;
        ctrl (0).buildShapePresetMenu (rescan, root.getFullPathName());
        EXPECT_EQ (ctrl (0).shapeFiles.size(), c.listed ? 1 : 0) << c.name;
        // Frees the path so that the next case can start from an ordinary file again.
        ASSERT_TRUE (file.deleteFile());
    }
}

// Links back up the shape folder end the walk there: each shape is listed once.
TEST_F (ShapePresets, LinksListEachShapeOnce)
{
    ASSERT_TRUE (root.getChildFile ("Sub/Inner").createDirectory().wasOk());
    ASSERT_TRUE (root.getChildFile ("Sub/Inner/a.mpeshape").replaceWithText ("<x/>"));
    // Relative links resolve from the folder they lie in, so this one and the next both lead to
    // the root. Followed blindly, they would list the shape again as
    // "Sub/back/Sub/Inner/a.mpeshape", and so on without end.
    ASSERT_TRUE (torvin_test::linkTo (root.getChildFile ("Sub/Inner/up"), "../.."));
    ASSERT_TRUE (torvin_test::linkTo (root.getChildFile ("Sub/back"), ".."));

    juce::PopupMenu menu;
    ctrl (0).buildShapePresetMenu (menu, root.getFullPathName());
    EXPECT_EQ (ctrl (0).shapeFiles, juce::StringArray ({ root.getChildFile ("Sub/Inner/a.mpeshape").getFullPathName() }));
}

TEST_F (ShapePresets, DismissedFolderChooserKeepsTheFolder)
{
    ctrl (0).shapeFolder = root.getFullPathName();
    // An empty result stands for a dismissed chooser. Neither the panel's folder nor the editor's
    // setting may be touched, hence the check of the write count as well.
    ctrl (0).shapeFolderChosen ({});
    EXPECT_EQ (ctrl (0).shapeFolder, root.getFullPathName());
    EXPECT_EQ (editor.folderWrites, 0);

    // The folder was never created: the choice is stored as given and written to the editor
    // exactly once.
    ctrl (0).shapeFolderChosen ({ root.getChildFile ("other") });
    EXPECT_EQ (editor.shapeFolder, root.getChildFile ("other").getFullPathName());
    EXPECT_EQ (editor.folderWrites, 1);
}
} // namespace
