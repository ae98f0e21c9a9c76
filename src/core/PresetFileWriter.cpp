/*
 * Replaces a file's content so that the target holds either the old text or the complete new one.
 * write() runs the steps in a fixed order, and the rename that touches the target is the last of
 * them. Errors travel as errno numbers to failed(), which pairs a category with the system's text,
 * and describe() turns that pair into a window message.
 */
#include "core/PresetFileWriter.h"

#include "core/InputFileReader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// All of `size` bytes, through short writes and interruptions; 0, the errno
// of the write that failed, or -1 for a write that wrote nothing and said nothing.
int writeAll (int fd, const char* data, size_t size)
{
    // A short write moves the pointer on: if 4 of 10 bytes go out, the next call offers the
    // remaining 6.
    while (size > 0)
    {
        const auto written = ::write (fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // Retrying after a zero could loop forever, so it ends as an error without an errno.
        if (written == 0)
            return -1;
        data += written;
        size -= (size_t) written;
    }
    return 0;
}
} // namespace

PresetFileWriter::PresetFileWriter (Opener o) : opener (std::move (o))
{
    // O_EXCL makes the open fail if the name already exists, so no existing file is written into.
    if (! opener)
        opener = [] (const juce::File& file)
        { return ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); };
}

PresetFileWriter::Failure PresetFileWriter::failureFor (int errorNumber) noexcept
{
    switch (errorNumber)
    {
        case 0: return Failure::none;
        case EACCES:
        case EPERM:
        case EROFS: return Failure::permission;
        case ENOSPC:
        case EDQUOT: return Failure::noSpace;
        default: return Failure::other;
    }
}

PresetFileWriter::Result PresetFileWriter::failed (int errorNumber)
{
    // Zero and -1 carry no system error. They must not reach failureFor(), where 0 means success.
    if (errorNumber <= 0)
        return { Failure::other, {} };
    return { failureFor (errorNumber), juce::String (std::strerror (errorNumber)) };
}

PresetFileWriter::Message PresetFileWriter::describe (const Result& result)
{
    switch (result.failure)
    {
        case Failure::none: return {};
        case Failure::permission: return { permissionTitle, permissionMessage };
        case Failure::noSpace: return { noSpaceTitle, noSpaceMessage };
        case Failure::other: break;
    }
    return { otherTitle, result.error.isNotEmpty() ? result.error + "." : juce::String ("The preset file was left as it was.") };
}

PresetFileWriter::Result PresetFileWriter::write (const juce::File& target, const juce::String& text) const
{
    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
    {
        // Cleared so that a stale errno from an earlier call is not reported as the reason.
        errno = 0;
        // A file where a folder should be stops the folder's creation with EEXIST.
        if (folder.createDirectory().failed())
            return failed (errno == EEXIST ? ENOTDIR : errno);
    }

    const juce::MemoryBlock expected (text.toRawUTF8(), text.getNumBytesAsUTF8());
    // Lies in the target's folder, which keeps the final rename within one file system.
    juce::TemporaryFile temporary (target); // removes what is left of it on every way out

    errno = 0;
    const int fd = opener (temporary.getFile());
    if (fd < 0)
        return failed (errno);

    int error = writeAll (fd, static_cast<const char*> (expected.getData()), expected.getSize());
    // Synced before the rename, so that the target's name does not come to stand for data still
    // waiting to reach the disk.
    if (error == 0 && ::fsync (fd) != 0)
        error = errno;
    // Closes even after an error, but keeps the first error as the one reported.
    if (::close (fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        return failed (error);

    juce::MemoryBlock written;
    if (InputFileReader::readBytes (temporary.getFile(), written, (juce::int64) expected.getSize())
            != InputFileReader::Status::ok
        || written != expected)
        return { Failure::other, {} };

    if (std::rename (temporary.getFile().getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return failed (errno);

    return {};
}
