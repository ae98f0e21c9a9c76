/*
 * Changes a preset's stored metadata and, on request, its file name. rewrite() settles the
 * refusals first, reading the file and comparing paths without writing anything. It then takes one
 * of three routes: overwrite in place, rewrite and rename when both paths are one inode, or write
 * the new file and delete the old one last. fileForName() gives the destination, isSameFile()
 * helps pick the route, and the writer does each write.
 */
#include "core/PresetFileRewriter.h"

#include "core/InputFileReader.h"
#include "core/PluginSettingState.h"
#include "core/PluginStateFormat.h"

#include <cstdio>
#include <sys/stat.h>

PresetFileRewriter::PresetFileRewriter (WriteAccessCheck check, PresetFileWriter::Opener opener)
    : writeAccess (std::move (check)), writer (std::move (opener))
{
    if (! writeAccess)
        writeAccess = [] (const juce::File& folder) { return folder.hasWriteAccess(); };
}

juce::File PresetFileRewriter::fileForName (const juce::File& folder, const juce::String& name)
{
    return PluginSettingState::presetFileInFolder (folder, name, extension);
}

bool PresetFileRewriter::isSameFile (const juce::File& a, const juce::File& b)
{
    // Both paths must exist: a destination that is still free fails its stat and counts as a
    // different file. Renaming "Bass" to "bass" thus gives true on a case-insensitive disk, and
    // false on a case-sensitive one unless both names already link to one inode.
    struct stat sa {}, sb {};
    if (::stat (a.getFullPathName().toRawUTF8(), &sa) != 0 || ::stat (b.getFullPathName().toRawUTF8(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

PresetFileRewriter::Outcome PresetFileRewriter::rewrite (const Request& request) const
{
    const auto& target = request.target;
    if (target == juce::File() || ! InputFileReader::isRegularFile (target))
        return { Status::notAPreset, target };

    const auto folder = target.getParentDirectory();
    if (! writeAccess (folder))
        return { Status::folderNotWritable, target };

    auto document = InputFileReader::readXml (target, nullptr, PluginStateFormat::maxStateTextBytes);
    if (document == nullptr)
        return { Status::notAPreset, target };

    auto destination = target;
    if (request.rename)
    {
        if (auto refusal = PresetFileHandler::refuseTypedName (request.newName))
            return { Status::nameRefused, target, std::move (refusal), {} };

        destination = fileForName (folder, request.newName);
        if (destination == juce::File())
            return { Status::nameUnusable, target };
    }

    // Compares the path text because File's own equality ignores case on macOS and would take a
    // case-only rename for no move.
    const bool moves = destination.getFullPathName() != target.getFullPathName();
    const bool sameFile = moves && isSameFile (destination, target);
    // replaceExisting covers regular files only; a folder with the destination's name is still
    // refused.
    if (moves && ! sameFile && destination.exists() && (! request.replaceExisting || ! destination.existsAsFile()))
        return { Status::targetExists, destination };

    document->setAttribute ("presetName", request.newName);
    document->setAttribute ("preset_author", request.author);
    document->setAttribute ("preset_cate", request.category);
    document->setAttribute ("preset_rating", request.rating);
    const auto text = PluginStateFormat::toPresetText (*document);

    const auto writeFailure = [&target] (const PresetFileWriter::Result& written)
    { return Outcome { Status::writeFailed, target, std::nullopt, written }; };

    if (! moves)
    {
        const auto written = writer.write (target, text);
        return written.ok() ? Outcome { Status::rewritten, target } : writeFailure (written);
    }

    if (sameFile)
    {
        // A case-only rename where both spellings name one file: rewrite it,
        // then rename it in place.
        if (const auto written = writer.write (target, text); ! written.ok())
            return writeFailure (written);
        // The new text is already stored under the old spelling here, so on failure the outcome
        // names that file.
        if (std::rename (target.getFullPathName().toRawUTF8(), destination.getFullPathName().toRawUTF8()) != 0)
            return { Status::renamedOldKept, target };
        return { Status::renamed, destination };
    }

    if (const auto written = writer.write (destination, text); ! written.ok())
        return writeFailure (written);

    // Deleting comes after the verified write, so a failure here leaves two presets, not none.
    if (! target.deleteFile())
        return { Status::renamedOldKept, destination };

    return { Status::renamed, destination };
}
