/*
 * Turns preset folders into popup menus, typed names into file names and preset XML into files on
 * disk. The functions keep no state of their own: the caller owns the path list and the open file
 * chooser. A menu id minus the first id is the index of its file in that list. Both choosers
 * return at once and answer later through their callback, so a save continues there, with
 * completedFile() settling the name and writeReplacing() doing the write.
 */
#include "gui/toolkit/RackPresetFiles.h"

#include "platform/FolderWalk.h"

void RackPresetFiles::sortByPath (juce::Array<juce::File>& files, bool ignoreCase)
{
    std::sort (files.begin(), files.end(),
               [ignoreCase] (const juce::File& a, const juce::File& b)
               {
                   const auto& pa = a.getFullPathName();
                   const auto& pb = b.getFullPathName();
                   // std::sort needs a strict order, so equal paths must give false for both
                   // orders of the pair.
                   return (ignoreCase ? pa.compareIgnoreCase (pb) : pa.compare (pb)) < 0;
               });
}

void RackPresetFiles::scanFolder (juce::PopupMenu& menu, const juce::String& folderText,
                                  const juce::String& extension, const ScanRules& rules, int firstItemId,
                                  juce::StringArray& paths, const std::function<bool (const juce::String&)>& isCurrent)
{
    // Cleared before the early returns, so a missing folder cannot leave paths of an earlier scan
    // behind the menu ids.
    paths.clear();
    if (folderText.isEmpty())
        return;
    const juce::File folder (folderText);
    if (! folder.isDirectory())
        return;

    const auto pattern = "*" + extension;
    auto addFiles = [&] (juce::PopupMenu& target, juce::Array<juce::File> files)
    {
        sortByPath (files, rules.ignoreCase);
        for (const auto& f : files)
        {
            const auto path = f.getFullPathName();
            // The id must be taken before the path is appended: with firstItemId 1007 and two
            // paths listed, this file gets 1009 and index 2. The numbering runs on through all
            // submenus because they share one list.
            target.addItem (firstItemId + paths.size(), f.getFileNameWithoutExtension(), true, isCurrent (path));
            paths.add (path);
        }
    };

    FolderWalk::Options options;
    // Hidden entries are in unless the ignore flag is set. With the default rules hidden
    // subfolders are skipped, while hidden files inside the visible ones are asked for.
    options.includeHidden = (rules.subfolderTypes & juce::File::ignoreHiddenFiles) == 0;
    options.followLinks = rules.followSymlinks != juce::File::FollowSymlinks::no;
    const bool hiddenFiles = (rules.subfolderFileTypes & juce::File::ignoreHiddenFiles) == 0;

    auto subfolders = FolderWalk (folder, options).allSubfolders();
    sortByPath (subfolders, rules.ignoreCase);
    for (const auto& sub : subfolders)
    {
        // Submenus are flat: a nested folder sits beside its parent under its bare name, and one
        // without matching files still gets an entry.
        juce::PopupMenu subMenu;
        addFiles (subMenu, FolderWalk::filesIn (sub, pattern, hiddenFiles));
        menu.addSubMenu (sub.getFileName(), subMenu, true);
    }
    // Added last, so the folder's own files have the highest ids.
    addFiles (menu, FolderWalk::filesIn (folder, pattern, false));
}

void RackPresetFiles::addRackMenuItems (juce::PopupMenu& menu, const RackMenuIds& ids)
{
    // JUCE drops a separator at the top of an empty menu, so this line is harmless when nothing
    // was added before.
    menu.addSeparator();
    menu.addItem (ids.save, "Save");
    menu.addItem (ids.saveAs, "Save as...");
    menu.addSeparator();
    menu.addItem (ids.openFolder, "Open Preset Folder");
    menu.addItem (ids.setFolder, "Set Preset Folder");
    menu.addSeparator();
    menu.addItem (ids.minimiseAll, "Minimize All FX Panels");
    menu.addItem (ids.maximiseAll, "Maximize All FX Panels");
    menu.addSeparator();
    menu.addItem (ids.deleteAll, "Delete All");
}

juce::PopupMenu::Options RackPresetFiles::rackMenuOptions (juce::Component& editor, juce::Component* target)
{
    // Sizes follow the editor and are cut to whole pixels: a height of 600 gives 19.8, so items
    // are 19 high.
    return juce::PopupMenu::Options()
        .withMinimumWidth ((int) (0.06 * editor.getWidth()))
        .withStandardItemHeight ((int) (0.033 * editor.getHeight()))
        .withMaximumNumColumns (16)
        .withTargetComponent (target)
        .withParentComponent (&editor);
}

juce::String RackPresetFiles::completedName (const juce::String& typed, const juce::String& extension,
                                             bool ignoreCase)
{
    auto name = juce::File::createLegalFileName (typed);
    const int dot = name.lastIndexOfChar ('.');
    // Only the text from the last dot on is compared, so the extension must carry its own leading
    // dot and no second one. With ".abc", "Bass.v2" becomes "Bass.v2.abc"; "Bass.ABC" stays as it
    // is when case is ignored and otherwise becomes "Bass.ABC.abc".
    const auto ending = dot >= 0 ? name.substring (dot) : juce::String();
    const bool hasExtension = dot >= 0 && (ignoreCase ? ending.equalsIgnoreCase (extension) : ending == extension);
    if (! hasExtension)
        name += extension;
    return name;
}

juce::File RackPresetFiles::completedFile (const juce::File& chosen, const juce::String& extension, bool ignoreCase)
{
    if (chosen == juce::File())
        return {};
    const auto name = completedName (chosen.getFileName(), extension, ignoreCase);
    // The name ends in the extension by now, so cutting its length leaves the stem. A bare ".abc"
    // leaves nothing and is refused.
    if (name.dropLastCharacters (extension.length()).trim().isEmpty())
        return {};
    return chosen.getParentDirectory().getChildFile (name);
}

void RackPresetFiles::launchSaveChooser (std::unique_ptr<juce::FileChooser>& chooser, const juce::String& folder,
                                         const juce::String& extension, bool foldersToo,
                                         std::function<void (const juce::File&)> onChosen)
{
    // The dialog outlives this call, so the chooser is kept in the caller's pointer; assigning it
    // also destroys an earlier chooser.
    chooser = std::make_unique<juce::FileChooser> ("save preset as...", juce::File (folder), "*" + extension, true);
    chooser->launchAsync (juce::FileBrowserComponent::saveMode
                              | (foldersToo ? juce::FileBrowserComponent::canSelectDirectories : 0),
                          [onChosen = std::move (onChosen)] (const juce::FileChooser& fc)
                          {
                              // A dismissed dialog has no results and ends the save without a
                              // callback.
                              if (! fc.getResults().isEmpty())
                                  onChosen (fc.getResult());
                          });
}

void RackPresetFiles::launchFolderChooser (std::unique_ptr<juce::FileChooser>& chooser, const juce::String& extension,
                                           std::function<void (const juce::Array<juce::File>&)> onChosen)
{
    chooser = std::make_unique<juce::FileChooser> ("Select Preset Folder", juce::File(), "*" + extension, true);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                          [onChosen = std::move (onChosen)] (const juce::FileChooser& fc)
                          { onChosen (fc.getResults()); });
}

bool RackPresetFiles::writeReplacing (const juce::XmlElement& xml, const juce::File& file)
{
    // JUCE places the temporary file beside the target and deletes it when this object goes. The
    // replacement is tried only after the XML was written in full.
    const juce::TemporaryFile temp (file);
    return xml.writeTo (temp.getFile(), juce::XmlElement::TextFormat()) && temp.overwriteTargetFileWithTemporary();
}
