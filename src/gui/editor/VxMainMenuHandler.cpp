/*
 * Turns menu choices into integer ids and passes them to one virtual handler. Commands use fixed
 * ids above the preset range, while a preset's id is its position in presetFileList, which is
 * refilled whenever the folder menu is built. Looking up a path or stepping to a neighbour reads
 * that same list, so ids hold only until the next build. Both menus open asynchronously, and their
 * callbacks check that a component is still alive before dispatching.
 */
#include "gui/editor/VxMainMenuHandler.h"

// The position of a name is its theme index, and its menu id is firstThemeCommand plus that index:
// "Retro" at 4 gives 100000039. Reordering the names therefore changes what a choice selects, and
// a list shorter than numThemes would leave null pointers for buildMainMenu.
const char* const VxMainMenuHandler::themeNames[numThemes] = {
    "Default", "Dark & Blue", "Dark & GreenYellow", "Dark & Purple", "Retro", "Brown", "Grey",
    "Light & Green", "Light & Pink", "DarkBlue", "DarkBlue2", "DarkRed", "Green & Purple", "Purple",
    "Deep Green", "Pink", "Desert", "Wisteria", "Black"
};

// The links get their addresses at construction: assigning a URL to a
// button later copies an empty data block through a null pointer in the
// framework.
VxMainMenuHandler::VxMainMenuHandler()
    : presetFileList (1000),
      webLinks { juce::HyperlinkButton ({}, juce::URL ("https://www.vastrel.example")),
                 juce::HyperlinkButton ({}, juce::URL ("https://www.vastrel.example/torvin/manual")),
                 juce::HyperlinkButton ({}, juce::URL ("https://www.vastrel.example/contact")) }
{
}

VxMainMenuHandler::~VxMainMenuHandler() = default;

juce::PopupMenu VxMainMenuHandler::buildMainMenu (int themeIndex)
{
    juce::PopupMenu menu;
    menu.addItem (initialiseCommand, "Initialize All Param Values");
    menu.addSeparator();
    menu.addItem (setPresetFolderCommand, "Set Preset Folder Location");
    menu.addItem (openPresetFolderCommand, "Open Preset Folder");
    menu.addSeparator();

    juce::PopupMenu themes;
    // Ticks the current theme; an index outside the list ticks none.
    for (int t = 0; t < numThemes; ++t)
        themes.addItem (firstThemeCommand + t, themeNames[t], true, t == themeIndex);
    menu.addSubMenu ("Color Mode", themes);
    menu.addSeparator();

    juce::PopupMenu zoom;
    // Steps run from 50% to 200%: k = 5 gives "100%" with id 100000024. The last id, 100000034,
    // sits just below firstThemeCommand, so another step would collide with the themes.
    for (int k = 0; k < numZoomSteps; ++k)
        zoom.addItem (firstZoomCommand + k, juce::String (50 + 10 * k) + "%");
    menu.addSubMenu ("Resize", zoom);
    menu.addSeparator();

    menu.addItem (resetWindowSizeCommand, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (visitMakerCommand, "Visit Vastrel");
    menu.addItem (manualCommand, "Go to Manual Page");
    menu.addItem (bugReportCommand, "Bug Report");
    menu.addSeparator();
    menu.addItem (aboutCommand, "About");
    return menu;
}

juce::PopupMenu::Options VxMainMenuHandler::mainMenuOptions (juce::Rectangle<int> area, juce::Component* target,
                                                            juce::Component* parent)
{
    // Sizes scale with the given area and are cut to whole pixels: 1010 x 610 gives a minimum
    // width of 232 and items 21 high. With a parent set, the menu is drawn inside that component.
    return juce::PopupMenu::Options()
        .withMinimumWidth ((int) (0.23f * (float) area.getWidth()))
        .withStandardItemHeight ((int) (0.035f * (float) area.getHeight()))
        .withMaximumNumColumns (16)
        .withTargetComponent (target)
        .withParentComponent (parent);
}

juce::PopupMenu::Options VxMainMenuHandler::presetMenuOptions (juce::Rectangle<int> area, juce::Component* target)
{
    // No parent component is set, so this menu opens in a window of its own and can extend past
    // the editor.
    return juce::PopupMenu::Options()
        .withMinimumWidth ((int) (0.03f * (float) area.getWidth()))
        .withStandardItemHeight ((int) (0.025f * (float) area.getHeight()))
        .withMinimumNumColumns (1)
        .withMaximumNumColumns (8)
        .withTargetComponent (target);
}

void VxMainMenuHandler::dispatchMenuResult (int result)
{
    // A menu dismissed without a choice reports 0, which must not reach the handler.
    if (result > 0)
        handleMenuCommand (result);
}

void VxMainMenuHandler::showMainMenu (juce::Rectangle<int> area, juce::Component* target, int themeIndex,
                                      juce::Component* parent)
{
    if (parent == nullptr)
        return;

    // The parent may be deleted while the menu is open. The callback also holds a plain "this" and
    // checks only the parent, so the parent must not outlive this handler.
    juce::Component::SafePointer<juce::Component> safeParent (parent);
    buildMainMenu (themeIndex).showMenuAsync (mainMenuOptions (area, target, parent),
                                              [this, safeParent] (int result)
                                              {
                                                  if (safeParent != nullptr)
                                                      dispatchMenuResult (result);
                                              });
}

void VxMainMenuHandler::showPresetFolderMenu (juce::Rectangle<int> area, juce::Component* target,
                                              const juce::String& root, const juce::String& currentFile,
                                              juce::Component* owner)
{
    if (owner == nullptr || root.isEmpty())
        return;

    juce::Component::SafePointer<juce::Component> safeOwner (owner);
    // Building the menu also fills presetFileList, which gives the returned id its meaning.
    buildPresetFolderMenu (root, currentFile)
        .showMenuAsync (presetMenuOptions (area, target),
                        [this, safeOwner] (int result)
                        {
                            if (safeOwner != nullptr)
                                dispatchMenuResult (result);
                        });
}

void VxMainMenuHandler::sortByPath (juce::Array<juce::File>& files)
{
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0; });
}

juce::String VxMainMenuHandler::presetDisplayName (const juce::String& path)
{
    // The folder part is cut before the extension, so a dot in a folder name does no harm. Only
    // the last dot counts: "/v1.2/Soft.Pad.torvin" becomes "Soft.Pad".
    const auto name = path.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false);
    return name.containsChar ('.') ? name.upToLastOccurrenceOf (".", false, false) : name;
}

juce::PopupMenu VxMainMenuHandler::buildPresetFolderMenu (const juce::String& root, const juce::String& currentFile)
{
    // List and flag restart together, so ids begin at 1 again and one file can be ticked. This
    // happens even when the root is turned down below, which leaves the list empty.
    presetFileList.clear();
    currentFileFound = false;
    juce::PopupMenu menu;

    if (root.isEmpty() || ! juce::File::isAbsolutePath (root))
        return menu;

    const juce::File rootFolder (root);
    const FolderWalk walk (rootFolder);
    // Only folders below the root yield entries; presets lying directly in the root get no id.
    addFolderSubmenus (menu, rootFolder, walk, currentFile);
    return menu;
}

void VxMainMenuHandler::addFolderSubmenus (juce::PopupMenu& menu, const juce::File& folder, const FolderWalk& walk,
                                           const juce::String& currentFile)
{
    auto subfolders = walk.subfoldersOf (folder);
    sortByPath (subfolders);
    for (const auto& child : subfolders)
    {
        juce::PopupMenu sub;
        // Depth first: if a folder has three presets and its subfolder has two, the subfolder's
        // get ids 1 and 2 and its own get 3 to 5. The submenu is filled before it is added,
        // because addSubMenu takes it by value.
        addFolderSubmenus (sub, child, walk, currentFile);
        addPresetFiles (child, sub, currentFile);
        menu.addSubMenu (child.getFileName(), sub, true);
    }
}

void VxMainMenuHandler::addPresetFiles (const juce::File& folder, juce::PopupMenu& menu, const juce::String& currentFile)
{
    for (const auto& file : FolderWalk::filesIn (folder, presetWildcard, false))
    {
        const auto path = file.getFullPathName();
        // Taken before the path is appended, so id n always matches index n - 1. Stopping at
        // maxPresetId keeps preset ids clear of the command ids.
        const int id = (int) presetFileList.size() + 1;
        if (id > maxPresetId)
            return;

        // The flag is shared by the whole recursion, so the first match alone is ticked. The
        // comparison is case-sensitive, unlike the folder sort.
        const bool tick = ! currentFileFound && path == currentFile;
        if (tick)
            currentFileFound = true;

        menu.addItem (id, presetDisplayName (path), true, tick);
        presetFileList.push_back (path);
    }
}

juce::String VxMainMenuHandler::getPresetFileForIndex (int id, const juce::String&) const
{
    if (id < 1 || (size_t) id > presetFileList.size())
        return {};

    const auto& path = presetFileList[(size_t) id - 1];
    // The file may have vanished since the menu was built. The absolute-path test comes before the
    // File is made, since juce::File expects a full path.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
        return {};

    return path;
}

int VxMainMenuHandler::stepTarget (const juce::String& currentFile, int direction) const
{
    const int n = (int) presetFileList.size();
    if (n == 0)
        return 0;

    // n stands for "not found", as valid indices end at n - 1.
    int i = n;
    for (int k = 0; k < n; ++k)
        if (presetFileList[(size_t) k] == currentFile)
        {
            i = k;
            break;
        }

    // i is zero-based and the result one-based, hence i + 2: index 2 of five gives id 4. The last
    // entry, an unlisted file and an empty name all lead to id 1.
    if (direction == 1)
        return (currentFile.isEmpty() || i + 1 >= n) ? 1 : i + 2;

    // The index of the current entry equals the id of the one before it: index 2 gives id 2. The
    // first entry and an unlisted file wrap to n. Any direction other than 1 ends up here.
    return (currentFile.isEmpty() || i < 1 || i == n) ? n : i;
}
