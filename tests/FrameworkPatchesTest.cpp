/*
 * Checks that every patch in the project's patch folder still fits the installed framework. The
 * fixture builds a small framework tree from just the existing files the patches change, so the
 * tests can edit it without touching the installation. Each test then runs the CMake patch script
 * on that tree in a child process and judges it by exit code, output and the files written to a
 * separate folder.
 */
#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

namespace
{
const juce::File projectDir (TORVIN_PROJECT_DIR);
const juce::File frameworkRoot (TORVIN_FRAMEWORK_ROOT);

juce::File patchFolder()
{
    return projectDir.getChildFile ("patches/juce-7.0.5");
}

juce::Array<juce::File> patches()
{
    auto found = patchFolder().findChildFiles (juce::File::findFiles, false, "*.patch");
    // The folder search promises no order, so sorting keeps runs and their messages repeatable.
    found.sort();
    return found;
}

// The framework files a patch changes (`created` false) or creates, from its
// "--- " and "+++ b/" lines.
juce::StringArray pathsOf (const juce::File& patch, bool created = false)
{
    juce::StringArray lines, paths;
    lines.addLines (patch.loadFileAsString());
    // Starts at 1 because each "+++" line is judged by the line above it: "--- a/x.h" then "+++
    // b/x.h" yields "x.h" when `created` is false, while "--- /dev/null" above it yields the path
    // only when `created` is true. Text after a tab is cut off.
    for (int i = 1; i < lines.size(); ++i)
        if (lines[i].startsWith ("+++ b/") && lines[i - 1].startsWith ("--- /dev/null") == created)
            paths.add (lines[i].fromFirstOccurrenceOf ("+++ b/", false, false).upToFirstOccurrenceOf ("\t", false, false).trim());
    return paths;
}

// The first line of the framework's that the patch expects (one it removes or
// keeps around its change) and that the file `text` holds only once: a
// framework without it cannot take the patch.
juce::String firstExpectedLine (const juce::File& patch, const juce::String& text)
{
    juce::StringArray lines;
    lines.addLines (patch.loadFileAsString());
    bool inHunk = false;
    for (const auto& line : lines)
    {
        inHunk = inHunk || line.startsWith ("@@");
        // Excludes "---" because a later file's header in the same patch also comes after the
        // first "@@", and inHunk is never reset.
        const bool expected = line.startsWith (" ") || (line.startsWith ("-") && ! line.startsWith ("---"));
        const auto content = line.substring (1);
        // Short lines such as braces are passed over. A single occurrence means that replacing the
        // line alters one place only.
        if (inHunk && expected && content.trim().length() > 8 && text.indexOf (content) >= 0
            && text.indexOf (content) == text.lastIndexOf (content))
            return content;
    }
    return {};
}

struct Run
{
    // Stays -1 when the process cannot be started, so that never reads as success.
    int exitCode = -1;
    juce::String output;
};

// Applies the patch folder to a copy of the framework as the configure step does.
Run applyPatches (const juce::File& sourceRoot, const juce::File& outRoot)
{
    juce::ChildProcess process;
    const juce::StringArray args { TORVIN_CMAKE_COMMAND,
                                   "-DPATCH_DIR=" + patchFolder().getFullPathName(),
                                   "-DSOURCE_ROOT=" + sourceRoot.getFullPathName(),
                                   "-DOUT_ROOT=" + outRoot.getFullPathName(),
                                   "-P", projectDir.getChildFile ("cmake/ApplyPatches.cmake").getFullPathName() };
    Run run;
    if (! process.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;
    // Output is drained before the wait; a child blocked on a full pipe would otherwise never
    // exit.
    run.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (-1);
    run.exitCode = (int) process.getExitCode();
    return run;
}

class FrameworkPatches : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GT (patches().size(), 0);
        // A framework tree holding just the files the patches change.
        for (const auto& patch : patches())
            for (const auto& path : pathsOf (patch))
            {
                const auto original = frameworkRoot.getChildFile (path);
                ASSERT_TRUE (original.existsAsFile()) << path;
                const auto copy = framework.getChildFile (path);
                ASSERT_TRUE (copy.getParentDirectory().createDirectory());
                ASSERT_TRUE (original.copyFileTo (copy));
            }
    }

    // The TemporaryFile members come before the paths taken from them, as members are initialised
    // in declaration order.
    juce::TemporaryFile frameworkFolder, outFolder;
    const juce::File framework = frameworkFolder.getFile();
    const juce::File out = outFolder.getFile();
};
} // namespace

TEST_F (FrameworkPatches, ApplyToTheInstalledFrameworkAndChangeEveryFileTheyName)
{
    const auto run = applyPatches (framework, out);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    for (const auto& patch : patches())
        for (const auto& path : pathsOf (patch))
        {
            const auto patched = out.getChildFile (path).loadFileAsString();
            // Line endings are levelled so that a mere CRLF to LF conversion does not pass for a
            // patch's change.
            const auto original = framework.getChildFile (path).loadFileAsString().replace ("\r\n", "\n");
            EXPECT_TRUE (patched.isNotEmpty()) << path;
            EXPECT_NE (patched, original) << patch.getFileName() << " left " << path << " as it was";
        }

    for (const auto& patch : patches())
        for (const auto& path : pathsOf (patch, true))
        {
            // Looks in the installed framework, since the copy never receives created files.
            EXPECT_FALSE (frameworkRoot.getChildFile (path).exists()) << path;
            EXPECT_TRUE (out.getChildFile (path).loadFileAsString().isNotEmpty()) << patch.getFileName() << " made no " << path;
        }
}

TEST_F (FrameworkPatches, AFrameworkFileThatNoLongerMatchesFailsNamingItsPatch)
{
    for (const auto& patch : patches())
    {
        SCOPED_TRACE (patch.getFileName());
        // A patch that only creates files gives an empty path here and ends at the assertion on
        // `line`.
        const auto path = pathsOf (patch)[0];
        const auto file = framework.getChildFile (path);
        const auto text = file.loadFileAsString();
        const auto line = firstExpectedLine (patch, text);
        ASSERT_TRUE (line.isNotEmpty());
        ASSERT_TRUE (file.replaceWithText (text.replace (line, line + " // changed"), false, false, nullptr));

        const auto run = applyPatches (framework, out);
        EXPECT_NE (run.exitCode, 0);
        EXPECT_TRUE (run.output.contains (patch.getFileName())) << run.output;

        // Restores the file so that the next patch fails on its own account only.
        ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
    }
}
