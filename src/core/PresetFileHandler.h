#pragma once

#include <juce_core/juce_core.h>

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
        folderNotWritable    // nothing written: show the folder-permission message
    };

    struct Outcome
    {
        Result result = Result::cancelled;
        juce::File file;     // the preset file the result is about
    };

    static constexpr const char* extension = ".torvin";
    static constexpr const char* permissionTitle = "Folder permission denied.";
    static constexpr const char* permissionMessage = "Please check the folder permissions.";

    struct NameRefusal
    {
        juce::String title, text;
    };

    explicit PresetFileHandler (TorvinAudioProcessor& processor);

    // Why a file name typed for a new preset cannot be used, nothing when it
    // can: empty after trimming, a path or folder (a slash or backslash, as in
    // "../x" or "Bass/"), or a leading dot ("..", hidden files the browser never lists).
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

    // Writes the state to the file (through a temporary file that replaces the
    // target only once it is complete). Only after a successful write does the
    // file become the current preset, named after the file; a failed write
    // leaves the target, the current preset file and the preset name as they were.
    Outcome writePreset (const juce::File& file);

    // Reads a preset file and hands it to the deferred restore under the
    // file's name. A file that is missing, not a regular file, too large, cut
    // off or not a state changes nothing and answers false, with the reason
    // for the user in `failure`.
    bool loadPresetFile (const juce::File& file, juce::String* failure = nullptr);

private:
    TorvinAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE (PresetFileHandler)
};
