/*
 * Checks which folders and files a walk reports when the tree holds links, hidden entries, very
 * deep folders and special files. Each test gets a fresh temporary root containing A and A/B, adds
 * its own entries on disk, and compares the results as sorted paths relative to that root. Links
 * are the main concern, since a walk that followed them blindly could go round in circles or list
 * a folder twice.
 */
#include <gtest/gtest.h>

#include "platform/FolderWalk.h"
#include "support/HostileFiles.h"

namespace
{
using torvin_test::linkTo;

struct FolderWalks : public ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (root.createDirectory().wasOk());
        ASSERT_TRUE (root.getChildFile ("A/B").createDirectory().wasOk());
    }
    void TearDown() override { root.deleteRecursively(); }

    // Sorting ignores case and removes the dependence on the order in which the disk returns
    // entries, so expected lists must be written in sorted order.
    juce::StringArray relative (const juce::Array<juce::File>& files) const
    {
        juce::StringArray names;
        for (const auto& f : files)
            names.add (f.getRelativePathFrom (root));
        names.sort (true);
        return names;
    }

    // Must be declared before root, which is initialised from its path.
    juce::TemporaryFile scratch { "folderwalk" };
    juce::File root { scratch.getFile() };
};

// However links lead back up or across the tree, the walk ends and each
// folder is listed once, under its own path where there is one.
TEST_F (FolderWalks, LinksLeadIntoEachFolderOnce)
{
    // The target is relative to the folder holding the link, so ".." at "A/B/up" leads to A.
    struct Link { const char* at; const char* target; };
    struct Case
    {
        const char* name;
        std::vector<Link> links;
        juce::StringArray expected;
    };
    const Case cases[] = {
        { "link to its parent", { { "A/B/up", ".." } }, { "A", "A/B" } },
        { "two links back up", { { "A/B/up", "../.." }, { "A/top", ".." } }, { "A", "A/B" } },
        { "link to a sibling", { { "L", "A" } }, { "A", "A/B" } },
        { "two folders linking each other", { { "X/toY", "../Y" }, { "Y/toX", "../X" } }, { "A", "A/B", "X", "Y" } },
    };

    for (const auto& c : cases)
    {
        for (const auto& link : c.links)
        {
            const auto at = root.getChildFile (link.at);
            // Creates X and Y when a case needs them; for the other links the parent already
            // exists.
            ASSERT_TRUE (at.getParentDirectory().createDirectory().wasOk());
            ASSERT_TRUE (linkTo (at, link.target)) << c.name;
        }

        EXPECT_EQ (relative (FolderWalk (root).allSubfolders()), c.expected) << c.name;

        // Links go before the folders, leaving just A and A/B for the next case.
        for (const auto& link : c.links)
            root.getChildFile (link.at).deleteFile();
        root.getChildFile ("X").deleteRecursively();
        root.getChildFile ("Y").deleteRecursively();
    }
}

TEST_F (FolderWalks, DepthHiddenFoldersAndUnfollowedLinks)
{
    auto deep = root.getChildFile ("D");
    // Adds maxDepth + 4 levels below D, so the chain runs five levels past the limit.
    for (int level = 1; level < FolderWalk::maxDepth + 5; ++level)
        deep = deep.getChildFile ("d");
    ASSERT_TRUE (deep.createDirectory().wasOk());
    ASSERT_TRUE (root.getChildFile (".hidden/inner").createDirectory().wasOk());
    ASSERT_TRUE (linkTo (root.getChildFile ("L"), "A"));

    const auto all = relative (FolderWalk (root).allSubfolders());
    // The link L adds nothing, because A is already listed under its own path.
    EXPECT_EQ (all.size(), 2 + FolderWalk::maxDepth) << "A, A/B and D down to the depth limit";
    EXPECT_FALSE (all.contains (".hidden"));

    FolderWalk::Options options;
    options.includeHidden = true;
    EXPECT_TRUE (relative (FolderWalk (root, options).allSubfolders()).contains (".hidden/inner"));

    // A link to a folder outside the tree is walked like its own folder;
    // not following links, it is listed but not walked.
    root.getChildFile ("D").deleteRecursively();
    // Replaces the link to A with one that leaves the tree.
    ASSERT_TRUE (root.getChildFile ("L").deleteFile());
    const juce::TemporaryFile outside ("folderwalk-outside");
    ASSERT_TRUE (outside.getFile().getChildFile ("inner").createDirectory().wasOk());
    ASSERT_TRUE (linkTo (root.getChildFile ("L"), outside.getFile().getFullPathName().toRawUTF8()));
    EXPECT_EQ (relative (FolderWalk (root).allSubfolders()), juce::StringArray ({ "A", "A/B", "L", "L/inner" }));

    options.includeHidden = false;
    options.followLinks = false;
    const FolderWalk shallow (root, options);
    EXPECT_EQ (relative (shallow.allSubfolders()), juce::StringArray ({ "A", "A/B", "L" }));
    // Even when asked about the link directly, the walk does not look behind it.
    EXPECT_TRUE (shallow.subfoldersOf (root.getChildFile ("L")).isEmpty());
    outside.getFile().deleteRecursively();
}

TEST_F (FolderWalks, FilesAreRegularFilesMatchedIgnoringCase)
{
    const auto folder = root.getChildFile ("A");
    for (const auto* name : { "a.torvin", "B.TORVIN", ".hidden.torvin", "other.txt" })
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("<TORVIN/>"));
    // The pipe, the device link, the dangling link and the folder all match the pattern but are
    // not regular files. Only the link to a.torvin leads to one, so it alone is kept.
    ASSERT_TRUE (torvin_test::makeFifo (folder.getChildFile ("pipe.torvin")));
    ASSERT_TRUE (linkTo (folder.getChildFile ("zero.torvin"), "/dev/zero"));
    ASSERT_TRUE (linkTo (folder.getChildFile ("dangling.torvin"), "nowhere"));
    ASSERT_TRUE (linkTo (folder.getChildFile ("linked.torvin"), "a.torvin"));
    ASSERT_TRUE (folder.getChildFile ("dir.torvin").createDirectory().wasOk());

    EXPECT_EQ (relative (FolderWalk::filesIn (folder, "*.torvin", false)),
               juce::StringArray ({ "A/a.torvin", "A/B.TORVIN", "A/linked.torvin" }));
    EXPECT_TRUE (relative (FolderWalk::filesIn (folder, "*.torvin", true)).contains ("A/.hidden.torvin"));
}
} // namespace
