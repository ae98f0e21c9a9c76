#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

// Saving and loading the preset files of a rack or of a rack unit: "Save"
// over the current file, "Save as..." through the save dialog, the overwrite
// question about the name the file really gets, the replacing write and the
// checked read. The owner keeps the current file, the file waiting for the
// overwrite answer and the open chooser; it supplies the preset's XML, the
// reader, the question and the messages.
class RackPresetFlow
{
public:
    struct Rules
    {
        // A typed name that ends in the extension in other letter case keeps it.
        bool extensionIgnoresCase = false;
        // A written file becomes the current one.
        bool savedFileBecomesCurrent = true;
        // The save dialog may pick a folder, which saves nothing.
        bool dialogChoosesFolders = false;
    };

    struct Hooks
    {
        std::function<std::unique_ptr<juce::XmlElement> (const juce::String& presetName)> createXml;
        // The checked read of a preset file; nullptr when it is refused.
        std::function<std::unique_ptr<juce::XmlElement> (const juce::File&)> readXml;
        // Asks whether the file may be replaced; answered through answerSaveChoice.
        std::function<void (const juce::File&)> askOverwrite;
        std::function<void()> folderNotFound;
        std::function<void()> permissionDenied;
        std::function<void()> writeFailed;
        // Optional: a file that does not read, a name that makes no file, and
        // a file named in the save dialog that has been written.
        std::function<void()> readFailed;
        std::function<void()> invalidName;
        std::function<void (const juce::File&)> chosenFileWritten;
    };

    // The owner's members the flow works on; the extension may be set after
    // construction.
    RackPresetFlow (Rules rules, Hooks hooks, juce::String& currentFile, juce::File& pendingOverwrite,
                    std::unique_ptr<juce::FileChooser>& chooser, const juce::String& extension);

    // Where a preset may be written: a folder that exists and can be written.
    static bool isWritableFolder (const juce::File& folder);

    // Over the current file when asked to and there is one; otherwise the
    // save dialog opens in the folder.
    void save (bool overCurrent, const juce::String& folder);
    // The menu's "Save": the overwrite question about the current file when
    // it is one of the listed files, else `save` (false: save as).
    void saveFromMenu (const juce::StringArray& listedFiles, const std::function<void (bool overCurrent)>& save);
    // The save dialog's answer: the file the user named.
    void onSaveFileChosen (const juce::File& chosen);
    // The overwrite question's answer (0 overwrite, 1 save as new); `save`
    // is the owner's save step (true: over the current file).
    void answerSaveChoice (int choice, const std::function<void (bool overCurrent)>& save);
    // Writes the preset through a temporary file that replaces the target
    // only when complete; a failure is reported and leaves the old file.
    bool write (const juce::File& file);
    // The preset of a file, which then becomes the current one; nothing for
    // a path that names nothing, a report for a file that does not read.
    std::unique_ptr<juce::XmlElement> read (const juce::File& file);
    // The file a chosen name lands in: the completed name in the chosen
    // folder; none for a name that makes no file.
    juce::File completedFile (const juce::File& chosen) const;

private:
    void writeChosen (const juce::File& file);

    const Rules rules;
    const Hooks hooks;
    juce::String& current;
    juce::File& pending;
    std::unique_ptr<juce::FileChooser>& chooser;
    const juce::String& extension;

    JUCE_DECLARE_NON_COPYABLE (RackPresetFlow)
};
