/*
 * Runs the browser over real files and checks what its scan finds and how the filter columns sort
 * and narrow the preset list. Typically a test writes presets, opens the browser without an
 * editor, clicks rows and compares the names that are left. A filled state is reused instead of
 * scanned again, so tests empty it, refresh the lists or rely on it on purpose. The last test
 * needs the editor, which supplies the current file.
 */
#include "PresetBrowserFixture.h"
#include "support/HostileFiles.h"

using namespace torvin_test;

namespace
{
using Meta = PresetBrowserFixture::Meta;
using PresetDatabase = PresetBrowserFixture;

constexpr int folderColumn = VxPresetManager2::folderColumn;
constexpr int categoryColumn = VxPresetManager2::categoryColumn;
constexpr int authorColumn = VxPresetManager2::authorColumn;
constexpr int ratingColumn = VxPresetManager2::ratingColumn;
} // namespace

TEST_F (PresetDatabase, ScanListsPresetsOfSubfoldersOnly)
{
    // Files directly in the root are left out, as are dot files, dot folders, other extensions and
    // files that do not parse. A preset's folder is its direct parent, so A gets no row.
    write ("Top.torvin");
    write ("A/B/Deep.torvin");
    write ("Pads.old/Warm.torvin");
    write ("Leads/Lead.2.torvin");
    write ("Leads/Broken.torvin", {}, "<TORVIN unclosed");
    write ("Leads/Notes.txt");
    write (".hidden/Secret.torvin");
    write ("Leads/.Hidden.torvin");
    open (false);

    EXPECT_EQ (names(), juce::StringArray ({ "Deep", "Lead.2", "Warm" }));
    // File and folder names both lose what follows the last dot: Lead.2.torvin becomes Lead.2, and
    // the folder Pads.old becomes Pads.
    for (const auto& [name, folder] : { std::pair { "Deep", "B" }, { "Lead.2", "Leads" }, { "Warm", "Pads" } })
    {
        const auto it = std::find_if (state.scan->entries.begin(), state.scan->entries.end(),
                                      [name = juce::String (name)] (const PresetEntry& e) { return e.name == name; });
        ASSERT_NE (it, state.scan->entries.end()) << name;
        EXPECT_EQ (it->folder, folder) << name;
        EXPECT_TRUE (it->file.existsAsFile()) << name;
    }
    EXPECT_EQ (rows (folderColumn), juce::StringArray ({ "All", "B", "Leads", "Pads" }));
}

TEST_F (PresetDatabase, FoldersAreScannedInCaseInsensitiveOrder)
{
    // One preset per folder, so entry k has to come from scanned folder k.
    for (const char* folder : { "b", "A", "C", "a2" })
        write (juce::String (folder) + "/P.torvin");
    open (false);

    juce::StringArray scanned;
    for (const auto& folder : state.scan->scannedFolders)
        scanned.add (folder.getFileName());
    // Sorted by character code this would be A, C, a2, b.
    EXPECT_EQ (scanned, juce::StringArray ({ "A", "a2", "b", "C" }));
    // Ids follow the scan order.
    for (int k = 0; k < (int) state.scan->entries.size(); ++k)
        EXPECT_EQ (state.scan->entries[(size_t) k].folder, scanned[k]);
}

TEST_F (PresetDatabase, SymlinkCyclesAreReadOnce)
{
    write ("Loop/Inner/Deep.torvin");
    write ("Loop/Top.torvin");
    // The link "back" leads two levels up to the root and "self" to its own folder; followed
    // blindly, either would never end.
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("Loop/Inner/back"), true));
    ASSERT_TRUE (root.getChildFile ("Loop").createSymbolicLink (root.getChildFile ("Loop/self"), true));
    open (false);

    EXPECT_EQ (names(), juce::StringArray ({ "Deep", "Top" }));
    // Loop and Loop/Inner, once each; the root itself is not listed.
    EXPECT_EQ (state.scan->scannedFolders.size(), 2);
}

// What a careless user leaves among the presets is skipped: the scan neither
// overflows on a deeply nested file nor waits on a FIFO nor reads a device.
TEST_F (PresetDatabase, HostileFilesInASubfolderAreSkipped)
{
    // The good preset beside the hostile file shows that the scan carries on and does not give up
    // on the folder.
    write ("Leads/Lead.torvin");
    struct Case { const char* name; std::function<bool (const juce::File&)> make; };
    const Case cases[] = {
        { "nested 300,000 deep", [] (const juce::File& f) { return f.replaceWithText (deeplyNested ("TORVIN", 300000)); } },
        { "FIFO", [] (const juce::File& f) { return makeFifo (f); } },
        { "link to /dev/zero", [] (const juce::File& f) { return linkTo (f, "/dev/zero"); } },
    };

    for (const auto& c : cases)
    {
        const auto hostile = root.getChildFile ("Leads/Hostile.torvin");
        ASSERT_TRUE (c.make (hostile)) << c.name;
        // An empty state makes the next browser scan again instead of showing the previous case.
        state = {};
        // Opening a FIFO for reading blocks until something opens it for writing, so a scan that
        // tried would hang here.
        EXPECT_TRUE (returnsWithoutWriter (hostile, [&] { open (false); })) << c.name;
        EXPECT_EQ (names(), juce::StringArray ({ "Lead" })) << c.name;
        // The browser goes before the next pass replaces the state it was given.
        browser.reset();
        ASSERT_TRUE (hostile.deleteFile()) << c.name;
    }
}

TEST_F (PresetDatabase, ColumnsAndListSortAsTheUserSeesThem)
{
    write ("Beta/alpha.torvin", { "Bo" });
    write ("alpha/gamma.torvin", { "bo" });
    write ("alpha/Beta.torvin");
    write ("X/Keys/k1.torvin");
    write ("Y/Keys/k2.torvin");
    open (false);

    // Presets sort without regard to case, but the columns do not: Beta and Keys stand before
    // alpha, and Bo and bo are two authors. A preset without an author falls under the empty row.
    EXPECT_EQ (names(), juce::StringArray ({ "alpha", "Beta", "gamma", "k1", "k2" }));
    EXPECT_EQ (rows (folderColumn), juce::StringArray ({ "All", "Beta", "Keys", "alpha" }));
    EXPECT_EQ (rows (authorColumn), juce::StringArray ({ "All", "", "Bo", "bo" }));

    // One "Keys" row shows the presets of both folders.
    click (folderColumn, 2);
    EXPECT_EQ (names(), juce::StringArray ({ "k1", "k2" }));
}

TEST_F (PresetDatabase, RatingAndCategoryRowsMatchTheStoredCodes)
{
    struct Case
    {
        Meta meta;
        int categoryRow; // -1: only under "All"
        int ratingRow;
    };
    // The row is the code less 100000 or 400000: 100016 gives category row 16, 400001 gives rating
    // row 1. A missing rating, 400000 and -5 all land in rating row 3.
    const Case cases[] = {
        { {}, -1, 3 },                         // absent: "None", three stars
        { { "", 100002, 400001 }, 2, 1 },      // Bass, five stars
        { { "", 100016, 400006 }, 16, 6 },     // Winds, zero stars
        { { "", 100000, 400000 }, -1, 3 },     // "None"; 400000 counts as three stars
        { { "", 100017, 400007 }, -1, -1 },    // beyond the rows
        { { "", 99999, -5 }, -1, 3 },
    };

    // The file name carries the case number, so the list shows which cases passed the filter.
    for (size_t k = 0; k < std::size (cases); ++k)
        write ("F/p" + juce::String (k) + ".torvin", cases[k].meta);
    open (false);

    for (int column : { categoryColumn, ratingColumn })
    {
        const int numRows = rows (column).size();
        // Starts at 1, as row 0 is "All"; a case marked -1 is thus expected under no row. Rating
        // row 3, for example, must give p0, p3 and p5.
        for (int row = 1; row < numRows; ++row)
        {
            click (column, row);
            juce::StringArray expected;
            for (size_t k = 0; k < std::size (cases); ++k)
                if ((column == categoryColumn ? cases[k].categoryRow : cases[k].ratingRow) == row)
                    expected.add ("p" + juce::String (k));
            EXPECT_EQ (names(), expected) << "column " << column << " row " << row;
        }
        // Lifts this column's filter, so that the rating pass starts from the full list.
        click (column, 0);
        EXPECT_EQ (names().size(), (int) std::size (cases));
    }
}

TEST_F (PresetDatabase, SelectionsCombineAndAllLiftsTheColumn)
{
    write ("F/bass5.torvin", { "", 100002, 400001 });
    write ("F/bass3.torvin", { "", 100002, 400003 });
    write ("F/pad5.torvin", { "", 100009, 400001 });
    write ("F/lead5.torvin", { "", 100006, 400001 });
    open (false);

    click (categoryColumn, 2);
    click (categoryColumn, 9, true);
    // Rows within one column widen the choice (category 2 or 9), while the columns narrow each
    // other.
    EXPECT_EQ (names(), juce::StringArray ({ "bass3", "bass5", "pad5" }));
    EXPECT_FALSE (browser->categoryList.isRowSelected (0)); // "All" dropped

    click (ratingColumn, 1);
    EXPECT_EQ (names(), juce::StringArray ({ "bass5", "pad5" }));

    click (categoryColumn, 0, true);
    // Adding "All" drops the other rows instead of joining them, so lead5 comes back; the rating
    // filter still keeps bass3 out.
    EXPECT_EQ (browser->categoryList.getSelectedRows().size(), 1);
    EXPECT_TRUE (browser->categoryList.isRowSelected (0));
    EXPECT_EQ (names(), juce::StringArray ({ "bass5", "lead5", "pad5" }));

    // The selections are kept for the next browser.
    EXPECT_TRUE (state.ratingSelection.contains (1)) << state.ratingSelection.size() << " " << state.ratingSelection[0];
    browser.reset();
    // The new browser gets the same state, with its scan and selections.
    open (false);
    EXPECT_EQ (names(), juce::StringArray ({ "bass5", "lead5", "pad5" }));
    EXPECT_TRUE (browser->ratingList.isRowSelected (1));
}

TEST_F (PresetDatabase, RescanKeepsTheSelectedRowNumber)
{
    write ("M/m.torvin");
    write ("N/n.torvin");
    open (false);
    // Row 1 is M now and becomes B once that folder is written, since the selection keeps the row
    // number and not the folder.
    click (folderColumn, 1);
    EXPECT_EQ (names(), juce::StringArray ({ "m" }));

    write ("B/b.torvin");
    browser->refreshLists();
    EXPECT_TRUE (browser->folderList.isRowSelected (1));
    EXPECT_EQ (names(), juce::StringArray ({ "b" }));
}

TEST_F (PresetDatabase, EmptyOrMissingRootGivesEmptyColumns)
{
    for (const auto& location : { root.getChildFile ("missing").getFullPathName(), juce::String(), juce::String ("relative/path") })
    {
        state = {};
        // Built directly, as open() is bound to the existing root.
        browser = std::make_unique<VxPresetManager2> (presetInfo, location, &state);
        EXPECT_TRUE (names().isEmpty()) << location;
        EXPECT_EQ (rows (folderColumn), juce::StringArray ({ "All" }));
        EXPECT_EQ (rows (authorColumn), juce::StringArray ({ "All" }));
    }
}

TEST_F (PresetDatabase, CurrentPresetIsSelectedByItsFileAndName)
{
    const auto a = write ("A/Pad.torvin");
    const auto b = write ("B/Pad.torvin");
    write ("B/Other.torvin");
    open();

    struct Case
    {
        juce::String file, name;
        juce::File expectedRowFile;
    };
    const Case cases[] = {
        { b.getFullPathName(), "Pad", b },      // the file decides between equal names
        { a.getFullPathName(), "Pad", a },
        { a.getFullPathName(), "Pad 2.0", {} }, // a file named other than the preset
        { {}, "Pad", {} },                      // no current file: no row, whatever the name
        { root.getChildFile ("Gone.torvin").getFullPathName(), "Pad", {} },
    };
    for (const auto& c : cases)
    {
        editor.currentFile = c.file;
        presetInfo.setProperty ("preset_name", c.name, nullptr);
        browser->selectCurrentPreset();
        EXPECT_EQ (fileOfRow (selectedPresetRow()), c.expectedRowFile) << c.file << " " << c.name;
        EXPECT_EQ (browser->editButton.isVisible(), c.expectedRowFile != juce::File());
        EXPECT_EQ (browser->trashButton.isVisible(), c.expectedRowFile != juce::File());
    }

    // Without an editor the first row of the name counts.
    browser->setVisible (true);
    editor.removeChildComponent (browser.get());
    presetInfo.setProperty ("preset_name", "Pad", nullptr);
    browser->selectCurrentPreset();
    // With no editor there is no current file to compare, so the name alone decides, and A's Pad
    // is listed before B's.
    EXPECT_EQ (fileOfRow (selectedPresetRow()), a);
    editor.addAndMakeVisible (*browser);

    // A filter that hides the current preset hides the buttons.
    editor.currentFile = b.getFullPathName();
    // Row 1 is folder A, while the current preset lies in B.
    click (folderColumn, 1);
    EXPECT_EQ (selectedPresetRow(), -1);
    EXPECT_FALSE (browser->editButton.isVisible());
}
