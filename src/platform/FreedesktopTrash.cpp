/*
 * Moves one file into a trash folder together with a record for restoring it. moveToTrash() claims
 * a name by creating the record file exclusively, fills the record through a temporary file and
 * only then renames the file into place; if writing or renaming fails, it deletes the record
 * again. The helpers supply the default folder, the encoded path, the date and the numbered names.
 */
#include "platform/FreedesktopTrash.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

juce::File FreedesktopTrash::homeTrash()
{
    const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    if (dataHome.isNotEmpty() && juce::File::isAbsolutePath (dataHome))
        return juce::File (dataHome).getChildFile ("Trash");

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Trash");
}

FreedesktopTrash::FreedesktopTrash (juce::File folder) : trashFolder (std::move (folder)) {}

juce::String FreedesktopTrash::encodePath (const juce::String& path)
{
    juce::String encoded;
    const char* hex = "0123456789ABCDEF";
    // Works on UTF-8 bytes, not characters, so a space becomes %20 and a two-byte character such
    // as U+00E9 becomes %C3%A9.
    for (auto* p = path.toRawUTF8(); *p != 0; ++p)
    {
        // Plain char may be signed; without the cast a byte above 127 could give a negative index
        // into hex.
        const auto c = (unsigned char) *p;
        if (juce::CharacterFunctions::isLetterOrDigit ((char) c) && c < 0x80)
            encoded << (char) c;
        else if (c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            encoded << (char) c;
        else
            encoded << '%' << hex[c >> 4] << hex[c & 15];
    }
    return encoded;
}

juce::String FreedesktopTrash::deletionDate (const juce::Time& time)
{
    return time.formatted ("%Y-%m-%dT%H:%M:%S");
}

namespace
{
// Creates `file` only if nothing exists there yet; the name is then ours.
bool reserve (const juce::File& file)
{
    // O_EXCL makes the check and the creation one atomic step, so two programs cannot both claim
    // the same record.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    ::close (fd);
    return true;
}

bool writeRecord (const juce::File& record, const juce::String& text)
{
    // The temporary file is deleted by its destructor on the early returns. The inner block closes
    // the stream before the temporary replaces the reserved, still empty record.
    juce::TemporaryFile temporary (record);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk() || ! out.writeText (text, false, false, nullptr))
            return false;
        out.flush();
        // The stream buffers its output, so a write error may show only after the flush.
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}

juce::String candidateName (const juce::File& file, int attempt)
{
    // For "song.mid" attempt 1 gives the name itself and attempt 2 gives "song.2.mid", which keeps
    // the extension last.
    if (attempt == 1)
        return file.getFileName();
    return file.getFileNameWithoutExtension() + "." + juce::String (attempt) + file.getFileExtension();
}
} // namespace

FreedesktopTrash::Outcome FreedesktopTrash::moveToTrash (const juce::File& file) const
{
    Outcome outcome;
    if (! file.existsAsFile())
    {
        outcome.error = "The file no longer exists.";
        return outcome;
    }

    const auto files = trashFolder.getChildFile ("files");
    const auto info = trashFolder.getChildFile ("info");
    if (! files.createDirectory().wasOk() || ! info.createDirectory().wasOk() || ! files.isDirectory()
        || ! info.isDirectory())
    {
        outcome.error = "The trash folder could not be created.";
        return outcome;
    }

    constexpr int maxAttempts = 10000;
    for (int attempt = 1; attempt <= maxAttempts; ++attempt)
    {
        const auto name = candidateName (file, attempt);
        const auto record = info.getChildFile (name + ".trashinfo");
        const auto destination = files.getChildFile (name);

        // Both halves of the pair are tested: a trashed file may have no record, and a record may
        // have no file. The test on the destination matters because rename would replace an
        // existing file.
        if (destination.exists() || ! reserve (record))
            continue;

        const auto text = "[Trash Info]\nPath=" + encodePath (file.getFullPathName())
                          + "\nDeletionDate=" + deletionDate (juce::Time::getCurrentTime()) + "\n";

        if (! writeRecord (record, text))
        {
            record.deleteFile();
            outcome.error = "The trash record could not be written.";
            return outcome;
        }

        // The record is complete before the file moves, so a file in the trash has its original
        // path on disk from the start. rename cannot cross file systems and reports EXDEV there.
        if (std::rename (file.getFullPathName().toRawUTF8(), destination.getFullPathName().toRawUTF8()) != 0)
        {
            // Saved at once, because deleting the record may change errno.
            const int error = errno;
            record.deleteFile();
            outcome.error = error == EXDEV ? "The file lies on another drive than the trash."
                                           : "The file could not be moved to the trash.";
            return outcome;
        }

        if (file.exists() || ! destination.existsAsFile())
        {
            outcome.error = "The move to the trash could not be confirmed.";
            return outcome;
        }

        outcome.moved = true;
        outcome.trashedFile = destination;
        outcome.infoFile = record;
        return outcome;
    }

    outcome.error = "No free name was left in the trash.";
    return outcome;
}
