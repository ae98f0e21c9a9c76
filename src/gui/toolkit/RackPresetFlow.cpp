/*
 * Runs preset saves and loads on the owner's current file, pending file and chooser, which it
 * holds by reference. A save through the dialog goes from save() to onSaveFileChosen(), which
 * either writes at once or parks the target as pending until answerSaveChoice(). If nothing is
 * pending when the answer comes, the question was about the current file, asked by saveFromMenu().
 * The hooks called without a test must be set by the owner.
 */
#include "gui/toolkit/RackPresetFlow.h"

#include "gui/toolkit/RackPresetFiles.h"

// Binds the references without reading them, so values the owner sets later are seen; the
// referenced objects must stay alive while the flow is used.
RackPresetFlow::RackPresetFlow (Rules r, Hooks h, juce::String& currentFile, juce::File& pendingOverwrite,
                                std::unique_ptr<juce::FileChooser>& fileChooser, const juce::String& fileExtension)
    : rules (r), hooks (std::move (h)), current (currentFile), pending (pendingOverwrite), chooser (fileChooser),
      extension (fileExtension)
{
}

bool RackPresetFlow::isWritableFolder (const juce::File& folder)
{
    // A missing folder answers the write-access test for its parent.
    return folder.isDirectory() && folder.hasWriteAccess();
}

void RackPresetFlow::save (bool overCurrent, const juce::String& folder)
{
    // Without a current file, a request to overwrite falls through to the dialog.
    if (overCurrent && current.isNotEmpty())
    {
        const juce::File file (current);
        if (! isWritableFolder (file.getParentDirectory()))
        {
            hooks.permissionDenied();
            return;
        }
        write (file);
        return;
    }

    // Write access is not tested here, because the user may move to another folder in the dialog;
    // onSaveFileChosen() tests the folder really chosen.
    if (folder.isEmpty() || ! juce::File (folder).isDirectory())
    {
        hooks.folderNotFound();
        return;
    }
    RackPresetFiles::launchSaveChooser (chooser, folder, extension, rules.dialogChoosesFolders,
                                        [this] (const juce::File& chosen) { onSaveFileChosen (chosen); });
}

void RackPresetFlow::saveFromMenu (const juce::StringArray& listedFiles, const std::function<void (bool)>& saveStep)
{
    // The comparison is case-sensitive and needs the full path; a current file outside the listed
    // ones leads to "save as".
    if (current.isNotEmpty() && listedFiles.contains (current))
    {
        // An earlier question left unanswered is not the one answered now.
        pending = juce::File();
        hooks.askOverwrite (juce::File (current));
    }
    else
    {
        saveStep (false);
    }
}

juce::File RackPresetFlow::completedFile (const juce::File& chosen) const
{
    const auto target = RackPresetFiles::completedFile (chosen, extension, rules.extensionIgnoresCase);
    // The completed name may match an existing folder, and getChildFile() resolves its text as a
    // path, so a result outside the chosen folder is refused too.
    if (target == juce::File() || target.isDirectory() || target.getParentDirectory() != chosen.getParentDirectory())
        return {};
    return target;
}

void RackPresetFlow::onSaveFileChosen (const juce::File& chosen)
{
    // If the dialog does not choose folders, a folder "Pads" is treated as a typed name and
    // completes to "Pads.abc" beside it.
    if (chosen == juce::File() || (rules.dialogChoosesFolders && chosen.isDirectory()))
        return;
    if (! isWritableFolder (chosen.getParentDirectory()))
    {
        hooks.permissionDenied();
        return;
    }
    const auto target = completedFile (chosen);
    if (target == juce::File())
    {
        if (hooks.invalidName)
            hooks.invalidName();
        return;
    }
    // The question is about the file that will really be written.
    if (target.exists())
    {
        // Set before asking, since the hook may answer at once.
        pending = target;
        hooks.askOverwrite (target);
        return;
    }
    writeChosen (target);
}

void RackPresetFlow::answerSaveChoice (int choice, const std::function<void (bool)>& saveStep)
{
    // Taken and cleared first, so a later answer cannot write this file again and the save step
    // may set a new one.
    const auto file = pending;
    pending = juce::File();

    if (file != juce::File())
    {
        if (choice == 0)
            writeChosen (file);
        else if (choice == 1)
            saveStep (false);
        return;
    }
    // Any choice other than 0 or 1 saves nothing, here as above.
    if (choice == 0)
        saveStep (true);
    else if (choice == 1)
        saveStep (false);
}

void RackPresetFlow::writeChosen (const juce::File& file)
{
    if (write (file) && hooks.chosenFileWritten)
        hooks.chosenFileWritten (file);
}

bool RackPresetFlow::write (const juce::File& file)
{
    // The preset is named after the file without its extension, and its XML is built before the
    // disk is touched.
    auto xml = hooks.createXml (file.getFileNameWithoutExtension());
    if (xml == nullptr || file.isDirectory() || ! RackPresetFiles::writeReplacing (*xml, file))
    {
        hooks.writeFailed();
        return false;
    }
    // Reached only after a successful write, so a failure keeps the previous current file.
    if (rules.savedFileBecomesCurrent)
        current = file.getFullPathName();
    return true;
}

std::unique_ptr<juce::XmlElement> RackPresetFlow::read (const juce::File& file)
{
    if (! file.exists())
        return nullptr;
    // A file that does not read completely never becomes the current one.
    auto xml = hooks.readXml (file);
    if (xml == nullptr)
    {
        if (hooks.readFailed)
            hooks.readFailed();
        return nullptr;
    }
    current = file.getFullPathName();
    return xml;
}
