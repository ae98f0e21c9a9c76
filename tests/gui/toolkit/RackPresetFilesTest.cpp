/*
 * Checks how a typed preset name is completed with its extension and how a folder tree becomes a
 * popup menu. The scan tests build a real tree under the temp folder, run scanFolder over it with
 * different rules, and read back the path list it fills alongside the menu. Item ids and list
 * positions run in step, so the id of a chosen item leads back to its file.
 */
#include <gtest/gtest.h>

#include "gui/toolkit/RackPresetFiles.h"
#include "support/HostileFiles.h"

namespace
{
struct NameCase
{
    const char* typed;
    bool ignoreCase;
    const char* expected;
};

TEST (RackPresetFiles, CompletedNameAppendsTheExtensionUnlessTheNameEndsInIt)
{
    // With exact case, "Lead.TORVINMFX" does not count as having the extension and gets a second
    // one. Only the given extension counts: the dot in "Lead.v2" does not stop it being added.
    // Characters not legal in file names are dropped, so "a:b?" becomes "ab".
    const NameCase cases[] = {
        { "Lead", false, "Lead.torvinmfx" },
        { "Lead.torvinmfx", false, "Lead.torvinmfx" },
        { "Lead.TORVINMFX", false, "Lead.TORVINMFX.torvinmfx" },
        { "Lead.TORVINMFX", true, "Lead.TORVINMFX" },
        { "Lead.v2", true, "Lead.v2.torvinmfx" },
        { "a:b?", false, "ab.torvinmfx" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (RackPresetFiles::completedName (c.typed, ".torvinmfx", c.ignoreCase), juce::String (c.expected))
            << c.typed;
}

TEST (RackPresetFiles, CompletedFileStaysInTheChosenFolderAndRefusesEmptyNames)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    EXPECT_EQ (RackPresetFiles::completedFile (folder.getChildFile ("Pad"), ".torvinafx"),
               folder.getChildFile ("Pad.torvinafx"));
    // Only blanks stand before the extension, so no name is left and the result is the empty File
    // rather than a hidden file called ".torvinafx".
    EXPECT_EQ (RackPresetFiles::completedFile (folder.getChildFile ("  .torvinafx"), ".torvinafx"), juce::File());
    EXPECT_EQ (RackPresetFiles::completedFile (juce::File(), ".torvinafx"), juce::File());
}

TEST (RackPresetFiles, ScanListsSubfoldersFirstInPathOrderAndTicksTheCurrentFile)
{
    // createTempFile only picks an unused name. The folders come into being with the first
    // create() below them.
    const auto root = juce::File::createTempFile ("rackscan");
    root.getChildFile ("a2/x.torvinafx").create();
    root.getChildFile ("B/y.torvinafx").create();
    root.getChildFile ("top.torvinafx").create();
    root.getChildFile ("other.txt").create();

    for (const bool ignoreCase : { true, false })
    {
        RackPresetFiles::ScanRules rules;
        rules.ignoreCase = ignoreCase;
        juce::PopupMenu menu;
        juce::StringArray paths;
        const auto current = root.getChildFile ("top.torvinafx").getFullPathName();
        // 50 is the id of the first listed item, so the ids here run from 50 to 52.
        RackPresetFiles::scanFolder (menu, root.getFullPathName(), ".torvinafx", rules, 50, paths,
                                     [&] (const juce::String& p) { return p == current; });

        ASSERT_EQ (paths.size(), 3);
        // Case-sensitive order puts "B" before "a2"; both orders keep the
        // folder's own files last.
        EXPECT_EQ (juce::File (paths[0]).getParentDirectory().getFileName(), ignoreCase ? "a2" : "B");
        EXPECT_EQ (paths[2], current);

        // This iterator does not enter submenus, so only items directly in the scanned folder's
        // menu are counted.
        juce::PopupMenu::MenuItemIterator it (menu);
        int ticked = 0, topId = 0;
        while (it.next())
            if (it.getItem().isTicked)
            {
                ++ticked;
                topId = it.getItem().itemID;
            }
        EXPECT_EQ (ticked, 1);
        // top.torvinafx is third in the list, at index 2: 50 + 2 = 52.
        EXPECT_EQ (topId, 52);
    }
    root.deleteRecursively();
}
// Links back up the tree or across it end the walk there: the menu builds
// and lists each preset once, under the folder's own path.
TEST (RackPresetFiles, LinksListEachPresetOnce)
{
    const juce::TemporaryFile scratch ("racklinks");
    const auto root = scratch.getFile();
    root.getChildFile ("Sub/Inner/b.torvinafx").create();
    root.getChildFile ("Sub/a.torvinafx").create();
    root.getChildFile ("top.torvinafx").create();

    struct Link { const char* at; const char* target; };
    struct Case { const char* name; std::vector<Link> links; };
    // Targets are relative to the folder that holds the link: ".." in Sub/Inner leads to Sub,
    // "../.." to the root. "Other" sorts ahead of "Sub", yet the presets must still be listed
    // under Sub.
    const Case cases[] = {
        { "one link up", { { "Sub/Inner/up", ".." } } },
        { "two links back up", { { "Sub/Inner/up", "../.." }, { "Sub/top", ".." } } },
        { "link to a sibling", { { "Other", "Sub" } } },
    };

    for (const auto& c : cases)
    {
        for (const auto& link : c.links)
            ASSERT_TRUE (torvin_test::linkTo (root.getChildFile (link.at), link.target)) << c.name;

        for (const bool follow : { true, false })
        {
            RackPresetFiles::ScanRules rules;
            rules.followSymlinks = follow ? juce::File::FollowSymlinks::yes : juce::File::FollowSymlinks::no;
            juce::PopupMenu menu;
            juce::StringArray paths;
            RackPresetFiles::scanFolder (menu, root.getFullPathName(), ".torvinafx", rules, 1, paths,
                                         [] (const juce::String&) { return false; });

            juce::StringArray relative;
            for (const auto& p : paths)
                relative.add (juce::File (p).getRelativePathFrom (root));
            // Sub's own file comes ahead of Inner's here, while the scanned folder's own file
            // still comes last.
            EXPECT_EQ (relative, juce::StringArray ({ "Sub/a.torvinafx", "Sub/Inner/b.torvinafx", "top.torvinafx" }))
                << c.name << (follow ? "" : ", links not followed");
        }

        // Each case adds its links to the same tree, so they must go before the next one.
        // deleteFile removes the link and not what it points to.
        for (const auto& link : c.links)
            root.getChildFile (link.at).deleteFile();
    }
    root.deleteRecursively();
}
} // namespace
