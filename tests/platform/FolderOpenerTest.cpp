/*
 * Checks that an existing absolute folder reaches the opener program as a single argument, and
 * that unsuitable paths start nothing. The trap supplies the folders and the opener, whose
 * arguments are read back as text.
 */
#include <gtest/gtest.h>

#include "platform/FolderOpener.h"
#include "support/ShellTrap.h"

using torvin_test::ShellTrap;

TEST (FolderOpener, HandsTheFolderOverAsOneArgumentWithoutAShell)
{
    ShellTrap trap;
    auto opener = trap.makeOpener();
    ASSERT_TRUE (opener.open (trap.trapFolder.getFullPathName()));
    // One pair of brackets around the whole path shows that it was not split.
    EXPECT_EQ (trap.waitForArguments(), "[" + trap.trapFolder.getFullPathName() + "]\n");
    EXPECT_FALSE (trap.somethingRan());
}

TEST (FolderOpener, OpensNothingButAnExistingAbsoluteFolder)
{
    ShellTrap trap;
    auto opener = trap.makeOpener();
    // The last entry begins with a dash, which a program could take for an option; the braces give
    // an empty path.
    const juce::String notFolders[] = {
        trap.trapFile.getFullPathName(),                        // an executable file is never started
        trap.root.getChildFile ("missing").getFullPathName(),
        {},
        "opener.args",                                          // relative
        "~",
        "-" + trap.trapFolder.getFullPathName(),
    };
    for (const auto& path : notFolders)
    {
        EXPECT_FALSE (FolderOpener::isOpenableFolder (path)) << path;
        EXPECT_FALSE (opener.open (path)) << path;
    }
    EXPECT_FALSE (trap.somethingRan());
    // No arguments file means the opener was not run for any of these paths.
    EXPECT_FALSE (trap.arguments.exists());

    // Without its program the opener starts nothing.
    FolderOpener missing (trap.root.getChildFile ("no-such-opener"));
    EXPECT_FALSE (missing.open (trap.trapFolder.getFullPathName()));
    EXPECT_EQ (FolderOpener().getProgram(), juce::File ("/usr/bin/xdg-open"));
}
