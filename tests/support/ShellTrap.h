#pragma once

#include "platform/FolderOpener.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

namespace torvin_test
{
// A scratch folder that is the working directory while it lives, with
// - a stand-in opener program that writes each argument it gets, as "[arg]"
//   lines, to `arguments` and does nothing else;
// - `trapFolder`, a folder whose name holds shell syntax that would create
//   files named "pwned..." in the working directory if a shell read it;
// - `trapFile`, an executable script that creates "started" when run.
struct ShellTrap
{
    ShellTrap()
    {
        root = juce::File::createTempFile ("shelltrap");
        root.createDirectory();
        previousDirectory = juce::File::getCurrentWorkingDirectory();
        root.setAsCurrentWorkingDirectory();

        opener = root.getChildFile ("opener");
        opener.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0.part\"\n"
                                "mv \"$0.part\" \"$0.args\"\n",
                                false, false, "\n");
        opener.setExecutePermission (true);
        arguments = root.getChildFile ("opener.args");

        trapFolder = root.getChildFile ("a b $(touch pwned1) ; touch pwned2 & `touch pwned3` 'q' \"d\"");
        trapFolder.createDirectory();

        trapFile = root.getChildFile ("run-me");
        trapFile.replaceWithText ("#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n", false, false, "\n");
        trapFile.setExecutePermission (true);
    }

    ~ShellTrap()
    {
        previousDirectory.setAsCurrentWorkingDirectory();
        root.deleteRecursively();
    }

    FolderOpener makeOpener() const { return FolderOpener (opener); }

    // The opener's arguments once it has run, or empty after the timeout.
    juce::String waitForArguments (int timeoutMs = 10000) const
    {
        for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
             ! arguments.existsAsFile() && juce::Time::getMillisecondCounter() < end;)
            juce::Thread::sleep (10);
        return arguments.loadFileAsString();
    }

    // Removes the opener's arguments and every mark the trap commands leave.
    void forget() const
    {
        arguments.deleteFile();
        for (auto name : markNames)
            root.getChildFile (name).deleteFile();
    }

    // Whether any command hidden in the trap names ran, looked at once every
    // process this one started has ended (a shell that read the names would
    // have run them before it ended).
    bool somethingRan() const
    {
        EXPECT_TRUE (waitForChildrenToEnd()) << "a started process is still running";
        for (auto name : markNames)
            if (root.getChildFile (name).exists())
                return true;
        return false;
    }

    // Waits until no process started by this one is still running (ended ones
    // not yet reaped count as ended); false after ten seconds.
    static bool waitForChildrenToEnd()
    {
        for (const auto end = juce::Time::getMillisecondCounter() + 10000; anyChildRunning();)
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return false;
            juce::Thread::sleep (10);
        }
        return true;
    }

    static bool anyChildRunning()
    {
        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        {
            auto pids = juce::StringArray::fromTokens (task.getChildFile ("children").loadFileAsString(), false);
            pids.removeEmptyStrings();
            for (const auto& pid : pids)
            {
                // "pid (name) state ...": the state follows the closing bracket.
                const auto stat = juce::File ("/proc/" + pid + "/stat").loadFileAsString();
                const auto state = stat.fromLastOccurrenceOf (")", false, false).trimStart().substring (0, 1);
                if (state.isNotEmpty() && state != "Z" && state != "X")
                    return true;
            }
        }
        return false;
    }

    static constexpr const char* markNames[] = { "pwned1", "pwned2", "pwned3", "started" };
    juce::File root, previousDirectory, opener, arguments, trapFolder, trapFile;
};
} // namespace torvin_test
