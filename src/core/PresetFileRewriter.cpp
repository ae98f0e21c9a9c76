#include "core/PresetFileRewriter.h"

#include "core/InputFileReader.h"
#include "core/PluginSettingState.h"
#include "core/PluginStateFormat.h"

#include <cstdio>
#include <sys/stat.h>

PresetFileRewriter::PresetFileRewriter (WriteAccessCheck check, StreamFactory factory)
    : writeAccess (std::move (check)), streams (std::move (factory))
{
    if (! writeAccess)
        writeAccess = [] (const juce::File& folder) { return folder.hasWriteAccess(); };

    if (! streams)
        streams = [] (const juce::File& file) -> std::unique_ptr<juce::OutputStream>
        { return std::make_unique<juce::FileOutputStream> (file); };
}

juce::File PresetFileRewriter::fileForName (const juce::File& folder, const juce::String& name)
{
    return PluginSettingState::presetFileInFolder (folder, name, extension);
}

bool PresetFileRewriter::isSameFile (const juce::File& a, const juce::File& b)
{
    struct stat sa {}, sb {};
    if (::stat (a.getFullPathName().toRawUTF8(), &sa) != 0 || ::stat (b.getFullPathName().toRawUTF8(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool PresetFileRewriter::writeReplacing (const juce::File& target, const juce::String& text) const
{
    const juce::MemoryBlock expected (text.toRawUTF8(), text.getNumBytesAsUTF8());
    juce::TemporaryFile temporary (target);
    {
        auto out = streams (temporary.getFile());
        if (out == nullptr)
            return false;

        if (auto* fileStream = dynamic_cast<juce::FileOutputStream*> (out.get()); fileStream != nullptr
                                                                                  && ! fileStream->openedOk())
            return false;

        if (! out->write (expected.getData(), expected.getSize()))
            return false;

        out->flush();
        if (auto* fileStream = dynamic_cast<juce::FileOutputStream*> (out.get()); fileStream != nullptr
                                                                                  && fileStream->getStatus().failed())
            return false;
    }

    juce::MemoryBlock written;
    if (InputFileReader::readBytes (temporary.getFile(), written, (juce::int64) expected.getSize())
            != InputFileReader::Status::ok
        || written != expected)
        return false;

    return temporary.overwriteTargetFileWithTemporary();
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
        destination = fileForName (folder, request.newName);
        if (destination == juce::File())
            return { Status::nameUnusable, target };
    }

    const bool moves = destination.getFullPathName() != target.getFullPathName();
    const bool sameFile = moves && isSameFile (destination, target);
    if (moves && ! sameFile && destination.exists() && (! request.replaceExisting || ! destination.existsAsFile()))
        return { Status::targetExists, destination };

    document->setAttribute ("presetName", request.newName);
    document->setAttribute ("preset_author", request.author);
    document->setAttribute ("preset_cate", request.category);
    document->setAttribute ("preset_rating", request.rating);
    const auto text = PluginStateFormat::toPresetText (*document);

    if (! moves)
        return { writeReplacing (target, text) ? Status::rewritten : Status::writeFailed, target };

    if (sameFile)
    {
        // A case-only rename where both spellings name one file: rewrite it,
        // then rename it in place.
        if (! writeReplacing (target, text))
            return { Status::writeFailed, target };
        if (std::rename (target.getFullPathName().toRawUTF8(), destination.getFullPathName().toRawUTF8()) != 0)
            return { Status::renamedOldKept, target };
        return { Status::renamed, destination };
    }

    if (! writeReplacing (destination, text))
        return { Status::writeFailed, target };

    if (! target.deleteFile())
        return { Status::renamedOldKept, destination };

    return { Status::renamed, destination };
}
