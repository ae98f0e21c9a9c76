#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// Preset file handling shared by the two racks and the rack units: the
// folder listing behind the preset menus, the rack menu itself, the name a
// save dialog answer completes to and the replacing write.
class RackPresetFiles
{
public:
    // Which entries a folder listing takes in; the folder's own files are
    // always the visible ones.
    struct ScanRules
    {
        int subfolderTypes = juce::File::findDirectories | juce::File::ignoreHiddenFiles;
        int subfolderFileTypes = juce::File::findFiles;
        bool ignoreCase = true;
        juce::File::FollowSymlinks followSymlinks = juce::File::FollowSymlinks::yes;
    };

    // The rack menu's item ids.
    struct RackMenuIds
    {
        int save, saveAs, openFolder, setFolder, deleteAll, minimiseAll, maximiseAll;
    };

    // Orders files by their full paths.
    static void sortByPath (juce::Array<juce::File>& files, bool ignoreCase);

    // Fills the menu with one submenu per subfolder (all depths within the
    // folder walk's limits, each folder once however many links lead to it,
    // in path order) and then the folder's own regular files. Each file gets the id
    // firstItemId + its index in `paths`, where its path is appended; the
    // entry is ticked when isCurrent says so. Clears `paths` first.
    static void scanFolder (juce::PopupMenu& menu, const juce::String& folderText, const juce::String& extension,
                            const ScanRules& rules, int firstItemId, juce::StringArray& paths,
                            const std::function<bool (const juce::String&)>& isCurrent);

    // Save, Save as, the folder items, Minimize/Maximize All and Delete All,
    // after a "Preset" submenu when there is one.
    static void addRackMenuItems (juce::PopupMenu& menu, const RackMenuIds& ids);

    // The options of a rack menu shown over the editor.
    static juce::PopupMenu::Options rackMenuOptions (juce::Component& editor, juce::Component* target);

    // The typed name made a legal file name with the extension appended
    // unless it already ends in it.
    static juce::String completedName (const juce::String& typed, const juce::String& extension, bool ignoreCase);

    // The file a save dialog answer lands in: the completed name in the
    // chosen folder; none for an empty name.
    static juce::File completedFile (const juce::File& chosen, const juce::String& extension, bool ignoreCase = false);

    // Opens the save dialog in the folder. It gives no overwrite warning:
    // the name is completed first and the question is asked about the file
    // that will really be written. onChosen gets the named file; with
    // foldersToo a folder may be picked as well.
    static void launchSaveChooser (std::unique_ptr<juce::FileChooser>& chooser, const juce::String& folder,
                                   const juce::String& extension, bool foldersToo,
                                   std::function<void (const juce::File&)> onChosen);

    // Opens the preset folder chooser; onChosen gets its results, empty when
    // it was dismissed.
    static void launchFolderChooser (std::unique_ptr<juce::FileChooser>& chooser, const juce::String& extension,
                                     std::function<void (const juce::Array<juce::File>&)> onChosen);

    // Writes the xml to a temporary file that replaces the target only when
    // complete; false leaves the old file.
    static bool writeReplacing (const juce::XmlElement& xml, const juce::File& file);
};
