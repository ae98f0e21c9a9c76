/*
 * Saves the processor's state as preset files and loads such files back into it. Both ways of
 * saving end in writePreset, which builds the state XML, writes it as text and then records the
 * file in the processor. Loading runs the other way: the text is read under a size limit, parsed,
 * and queued for restoring. The name and path checks touch no processor state, and a save or load
 * that fails leaves the processor's current file and folder as they were.
 */
#include "core/PresetFileHandler.h"

#include "core/InputFileReader.h"
#include "core/PluginStateFormat.h"
#include "core/TorvinAudioProcessor.h"

#include <cstring>

PresetFileHandler::PresetFileHandler (TorvinAudioProcessor& p, PresetFileWriter::Opener opener)
    : processor (p), writer (std::move (opener))
{
}

std::optional<PresetFileHandler::NameRefusal> PresetFileHandler::refuseTypedName (const juce::String& typedName)
{
    const auto name = typedName.trim();
    if (name.isEmpty())
        return NameRefusal { "The preset name is empty.", "Please type a name for the preset." };

    if (name.containsAnyOf ("/\\"))
        return NameRefusal { "A preset name cannot hold a folder.", "Please type the name without / or \\." };

    if (name.startsWithChar ('.'))
        return NameRefusal { "A preset name cannot start with a dot.", "The preset browser would not list it." };

    // The limit applies to the name without its extension, so "Pad" counts as 3 characters whether
    // or not the extension was typed.
    const auto stem = name.endsWithIgnoreCase (extension) ? name.dropLastCharacters ((int) std::strlen (extension)) : name;
    if (stem.length() > maxNameLength)
        return NameRefusal { "The preset name is too long.",
                             "Please type at most " + juce::String (maxNameLength) + " characters." };

    if (PluginSettingState::sanitiseFileName (stem).isEmpty())
        return NameRefusal { "The name cannot be a file name.", "Please choose another preset name." };

    return std::nullopt;
}

juce::File PresetFileHandler::presetFileForPath (const juce::String& chosenPath)
{
    if (chosenPath.isEmpty())
        return {};

    auto path = juce::File::createLegalPathName (chosenPath);
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return {};

    juce::File file (path);
    // The extension is appended, not swapped in: "Pad 1.5" has the file extension ".5", and
    // replacing that would cut the name to "Pad 1".
    if (! file.getFileExtension().equalsIgnoreCase (extension))
        file = juce::File (file.getFullPathName() + extension);

    return file;
}

PresetFileHandler::Outcome PresetFileHandler::saveAsChosen (const juce::String& chosenPath)
{
    const auto file = presetFileForPath (chosenPath);
    // An empty or relative path arrives here as an empty File and counts as a cancelled save.
    if (file == juce::File())
        return { Result::cancelled, {} };

    if (! file.getParentDirectory().hasWriteAccess())
        return { Result::folderNotWritable, file };

    // An existing file is not overwritten on this path; the outcome carries the file so that the
    // caller can tell which one is in the way.
    if (file.existsAsFile())
        return { Result::alreadyExists, file };

    return writePreset (file);
}

PresetFileHandler::Outcome PresetFileHandler::saveCurrent()
{
    const auto path = processor.currentPresetFile;
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return { Result::noCurrentFile, {} };

    return writePreset (juce::File (path));
}

PresetFileHandler::Outcome PresetFileHandler::writePreset (const juce::File& file)
{
    // saveCurrent comes here without the checks of saveAsChosen, so the target is tested again.
    if (file == juce::File() || file.isDirectory() || ! file.getParentDirectory().hasWriteAccess())
        return { Result::folderNotWritable, file };

    const auto name = file.getFileNameWithoutExtension();

    auto state = processor.createStateXml();
    state.setAttribute ("presetName", name);

    if (const auto written = writer.write (file, PluginStateFormat::toPresetText (state)); ! written.ok())
        return { Result::writeFailed, file, written };

    // Recorded only after a successful write, so a failed one does not leave the processor naming
    // a file that was not saved.
    processor.setCurrentPresetFile (file.getFullPathName());
    processor.setLastPresetFolder (file.getParentDirectory().getFullPathName());
    processor.setPresetName (name);
    return { Result::saved, file };
}

bool PresetFileHandler::loadPresetFile (const juce::File& file, juce::String* failure)
{
    // This refusal leaves failure untouched, so false can come back without a message.
    if (processor.restoreInProgress.load())
        return false;

    juce::String text;
    auto status = InputFileReader::readText (file, text, PluginStateFormat::maxStateTextBytes);
    auto state = status == InputFileReader::Status::ok ? PluginStateFormat::parseStateText (text, processor.stateType)
                                                       : nullptr;
    if (state == nullptr)
    {
        // Text that was read but gave no state, including XML with another root tag, is reported
        // as notXml.
        if (failure != nullptr)
            *failure = InputFileReader::describe (status == InputFileReader::Status::ok ? InputFileReader::Status::notXml
                                                                                        : status);
        return false;
    }

    // The file's name replaces any name stored inside, so a preset renamed on disk loads under its
    // new name.
    state->setAttribute ("presetName", file.getFileNameWithoutExtension());
    processor.setCurrentPresetFile (file.getFullPathName());
    processor.setLastPresetFolder (file.getParentDirectory().getFullPathName());
    processor.queueStateRestore (state);
    return true;
}
