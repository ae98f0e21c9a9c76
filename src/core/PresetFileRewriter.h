#pragma once

#include "core/PresetFileHandler.h"
#include "core/PresetFileWriter.h"

#include <functional>
#include <optional>

// Rewrites the metadata of an instrument preset file and renames it, without
// ever leaving the user with fewer presets than before: the new text is
// written through PresetFileWriter (a temporary file in the same folder, read
// back and compared before it replaces the target); the old file is removed
// last. Every failure leaves the files as they were. A new name follows the
// rules of Save As (PresetFileHandler::refuseTypedName).
class PresetFileRewriter
{
public:
    enum class Status
    {
        rewritten,         // same file, attributes updated
        renamed,           // written under the new name, old file removed
        renamedOldKept,    // written under the new name, the old file could not be removed
        notAPreset,        // the target is missing, not a regular file or does not parse: nothing written
        folderNotWritable, // the folder refuses writing: nothing written
        nameRefused,       // the new name breaks a rule of preset names (`refusal` says which)
        nameUnusable,      // nothing of the new name survives as a file name
        targetExists,      // the new name is another existing preset: ask before replacing it
        writeFailed        // the write or its check failed (`write` says why): the files are as they were
    };

    struct Request
    {
        juce::File target;
        juce::String newName;   // the preset's name, stored in "presetName"
        bool rename = false;    // the file takes the new name too
        juce::String author;
        int category = 100000;
        int rating = 400003;
        bool replaceExisting = false;
    };

    struct Outcome
    {
        Outcome() = default;
        Outcome (Status s, juce::File f, std::optional<PresetFileHandler::NameRefusal> r = {},
                 PresetFileWriter::Result w = {})
            : status (s), file (std::move (f)), refusal (std::move (r)), write (std::move (w)) {}

        Status status = Status::notAPreset;
        juce::File file; // the preset file afterwards (the target when nothing changed)
        std::optional<PresetFileHandler::NameRefusal> refusal;
        PresetFileWriter::Result write;
    };

    using WriteAccessCheck = std::function<bool (const juce::File& folder)>;

    static constexpr const char* extension = ".torvin";

    // Defaults: the framework's write-access test and the writer's own file opening.
    explicit PresetFileRewriter (WriteAccessCheck writeAccess = {}, PresetFileWriter::Opener opener = {});

    Outcome rewrite (const Request& request) const;

    // The file a typed name stands for inside `folder` (sanitised, extension
    // appended); an invalid File when nothing usable is left.
    static juce::File fileForName (const juce::File& folder, const juce::String& name);

    // Whether the two paths name one file (the same inode), as a case-only
    // rename does on a case-insensitive file system.
    static bool isSameFile (const juce::File& a, const juce::File& b);

private:
    WriteAccessCheck writeAccess;
    PresetFileWriter writer;
};
