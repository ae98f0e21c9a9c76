#pragma once

#include "core/PresetFileWriter.h"

#include <optional>

class TorvinAudioProcessor;

// The processor side of instrument preset files (".torvin"): saving the
// current state, the save-as completion step and loading a file into the
// deferred restore. The editor calls these and shows what they report.
class PresetFileHandler
{
public:
    enum class Result
    {
        saved,               // written; the file is now the current preset
        cancelled,           // no path chosen: nothing happened
        noCurrentFile,       // plain save without a current preset: open the save-as form
        alreadyExists,       // save-as onto an existing file: ask before overwriting
        folderNotWritable,   // nothing written: show the folder-permission message
        writeFailed          // the write failed (`write` says why): the files are as they were
    };

    struct Outcome
    {
        Outcome() = default;
        Outcome (Result r, juce::File f, PresetFileWriter::Result w = {})
            : result (r), file (std::move (f)), write (std::move (w)) {}

        Result result = Result::cancelled;
        juce::File file;     // the preset file the result is about
        PresetFileWriter::Result write; // why a write failed
    };

    static constexpr const char* extension = ".torvin";
    static constexpr const char* permissionTitle = PresetFileWriter::permissionTitle;
    static constexpr const char* permissionMessage = PresetFileWriter::permissionMessage;
    // Characters of a preset name, not counting a typed ".torvin".
    static constexpr int maxNameLength = 128;

    struct NameRefusal
    {
        juce::String title, text;
    };

    // `opener` opens the temporary file a write goes to (PresetFileWriter's default when empty).
    explicit PresetFileHandler (TorvinAudioProcessor& processor, PresetFileWriter::Opener opener = {});

    // Why a name typed for a preset file (Save As and the browser's rename)
    // cannot be used, nothing when it can: empty after trimming, a path or
    // folder (a slash or backslash, as in "../x" or "Bass/"), a leading dot
    // ("..", hidden files the browser never lists), longer than maxNameLength,
    // or nothing left once the characters no file name holds are removed.
    static std::optional<NameRefusal> refuseTypedName (const juce::String& typedName);

    // The file a chosen save-as path stands for: characters that are not legal
    // in a path removed, ".torvin" appended unless the name already ends in it
    // (ignoring case). An empty path gives the empty File.
    static juce::File presetFileForPath (const juce::String& chosenPath);

    // Completion step of the save-as dialog, with the chosen path (empty when
    // the dialog was cancelled). An existing file is not touched: the result
    // asks the editor to confirm.
    Outcome saveAsChosen (const juce::String& chosenPath);

    // Plain save onto the current preset file.
    Outcome saveCurrent();

    // Writes the state to the file through PresetFileWriter. Only after a
    // successful write does the file become the current preset, named after
    // the file; a failed write leaves the target, the current preset file and
    // the preset name as they were.
    Outcome writePreset (const juce::File& file);

    // Reads a preset file and hands it to the deferred restore under the
    // file's name. A file that is missing, not a regular file, too large, cut
    // off or not a state changes nothing and answers false, with the reason
    // for the user in `failure`.
    bool loadPresetFile (const juce::File& file, juce::String* failure = nullptr);

private:
    TorvinAudioProcessor& processor;
    PresetFileWriter writer;

    JUCE_DECLARE_NON_COPYABLE (PresetFileHandler)
};
