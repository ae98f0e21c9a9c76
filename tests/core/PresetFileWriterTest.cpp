/*
 * Checks that preset text is written to a temporary file which then replaces the target, and that
 * a failure leaves the target alone. Failures are produced by handing the writer its own function
 * for opening the temporary file. The result is then followed from the system's error number to
 * the kind of failure and the title shown to the user.
 */
#include <gtest/gtest.h>

#include "core/PresetFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace
{
// The folder starts as an unused path and is not created here.
struct PresetWrite : public ::testing::Test
{
    void TearDown() override { folder.getFile().deleteRecursively(); }

    juce::StringArray fileNames() const
    {
        juce::StringArray names;
        for (const auto& f : folder.getFile().findChildFiles (juce::File::findFiles, true, "*"))
            names.add (f.getFileName());
        names.sort (false);
        return names;
    }

    juce::TemporaryFile folder { "writer" };
};

// The kernel's own failures, in place of the temporary file.
int openFullDisk (const juce::File&) { return ::open ("/dev/full", O_WRONLY | O_CLOEXEC); }
// Opens without trouble, but the descriptor cannot be written to, so the error (EBADF) comes from
// the write and not from the open.
int openReadOnly (const juce::File&) { return ::open ("/dev/null", O_RDONLY | O_CLOEXEC); }
// Fails the way ::open does, with -1 and the reason in errno.
int refuseOpen (const juce::File&)
{
    errno = EACCES;
    return -1;
}
} // namespace

TEST_F (PresetWrite, ReplacesTheTargetAndLeavesNoTemporaryFile)
{
    // Neither "Sub" nor the folder above it exists, so the writer has to create both.
    const auto target = folder.getFile().getChildFile ("Sub/Pad.torvin");
    ASSERT_TRUE (PresetFileWriter().write (target, "first").ok());
    ASSERT_TRUE (PresetFileWriter().write (target, "second, longer").ok());
    EXPECT_EQ (target.loadFileAsString(), "second, longer");
    EXPECT_EQ (fileNames(), juce::StringArray ("Pad.torvin"));
}

TEST_F (PresetWrite, AFailureSaysWhatFailedAndKeepsTheTarget)
{
    struct Case
    {
        const char* what;
        PresetFileWriter::Opener opener;
        PresetFileWriter::Failure failure;
        int errorNumber;
        const char* title;
    };
    // The bytes go elsewhere: the temporary file reads back empty.
    const auto elsewhere = folder.getFile().getSiblingFile ("writer-elsewhere");
    // The writes themselves succeed, so only a look at the temporary file afterwards can find the
    // loss. No system call failed, hence error number 0 and an empty error text below.
    const auto lostWrite = [elsewhere] (const juce::File& temporary)
    {
        temporary.create();
        return ::open (elsewhere.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    };
    const Case cases[] = {
        { "full disk", openFullDisk, PresetFileWriter::Failure::noSpace, ENOSPC, "Not enough disk space." },
        { "open refused", refuseOpen, PresetFileWriter::Failure::permission, EACCES, "Folder permission denied." },
        { "write refused", openReadOnly, PresetFileWriter::Failure::other, EBADF, "The preset could not be written." },
        { "lost write", lostWrite, PresetFileWriter::Failure::other, 0, "The preset could not be written." },
    };
    const auto target = folder.getFile().getChildFile ("Keep.torvin");
    // create() also makes the missing folder, which replaceWithText needs.
    ASSERT_TRUE (target.create().wasOk());
    ASSERT_TRUE (target.replaceWithText ("kept"));

    for (const auto& c : cases)
    {
        const auto result = PresetFileWriter (c.opener).write (target, juce::String::repeatedString ("x", 200000));
        EXPECT_EQ (result.failure, c.failure) << c.what;
        EXPECT_EQ (result.error, c.errorNumber != 0 ? juce::String (std::strerror (c.errorNumber)) : juce::String())
            << c.what;
        EXPECT_EQ (PresetFileWriter::describe (result).title, c.title) << c.what;
        EXPECT_EQ (target.loadFileAsString(), "kept") << c.what;
        EXPECT_EQ (fileNames(), juce::StringArray ("Keep.torvin")) << c.what;
    }
    elsewhere.deleteFile();

    // The other errors that mean the same to a user.
    for (const int e : { EPERM, EROFS })
        EXPECT_EQ (PresetFileWriter::failureFor (e), PresetFileWriter::Failure::permission) << e;
    EXPECT_EQ (PresetFileWriter::failureFor (EDQUOT), PresetFileWriter::Failure::noSpace);
    // The system's own text is shown, closed with a full stop.
    EXPECT_EQ (PresetFileWriter::describe (PresetFileWriter::failed (EIO)).text, "Input/output error.");
}
