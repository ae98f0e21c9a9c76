#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// Rewrites the metadata of an instrument preset file and renames it, without
// ever leaving the user with fewer presets than before: the new text goes to a
// temporary file in the same folder, is read back and compared, and only then
// replaces the target; the old file is removed last. Every failure leaves the
// files as they were.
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
        nameUnusable,      // nothing of the new name survives as a file name
        targetExists,      // the new name is another existing preset: ask before replacing it
        writeFailed        // the write or its check failed: the files are as they were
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
        Status status = Status::notAPreset;
        juce::File file; // the preset file afterwards (the target when nothing changed)
    };

    using WriteAccessCheck = std::function<bool (const juce::File& folder)>;
    using StreamFactory = std::function<std::unique_ptr<juce::OutputStream> (const juce::File& file)>;

    static constexpr const char* extension = ".torvin";

    // Defaults: the framework's write-access test and a plain file stream.
    explicit PresetFileRewriter (WriteAccessCheck writeAccess = {}, StreamFactory streams = {});

    Outcome rewrite (const Request& request) const;

    // The file a typed name stands for inside `folder` (sanitised, extension
    // appended); an invalid File when nothing usable is left.
    static juce::File fileForName (const juce::File& folder, const juce::String& name);

    // Whether the two paths name one file (the same inode), as a case-only
    // rename does on a case-insensitive file system.
    static bool isSameFile (const juce::File& a, const juce::File& b);

    // Writes `text` to a temporary file beside `target`, checks it by reading
    // it back and moves it over `target`. False leaves `target` untouched.
    bool writeReplacing (const juce::File& target, const juce::String& text) const;

private:
    WriteAccessCheck writeAccess;
    StreamFactory streams;
};
