#pragma once

#include "platform/FolderWalk.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

// Builds and shows the main menu and the preset-folder menu; every choice
// comes back through handleMenuCommand, which the editor implements.
class VxMainMenuHandler
{
public:
    // Ids 1 .. 99,999,999 are positions in presetFileList (1-based).
    static constexpr int savePresetCommand = 100000001;
    static constexpr int saveAsCommand = 100000002;
    static constexpr int initialiseCommand = 100000003;
    static constexpr int setPresetFolderCommand = 100000006;
    static constexpr int openPresetFolderCommand = 100000007;
    static constexpr int visitMakerCommand = 100000008;
    static constexpr int manualCommand = 100000009;
    static constexpr int bugReportCommand = 100000010;
    static constexpr int aboutCommand = 100000013;
    static constexpr int resetWindowSizeCommand = 100000014;
    static constexpr int firstZoomCommand = 100000019;
    static constexpr int numZoomSteps = 16;
    static constexpr int firstThemeCommand = 100000035;
    static constexpr int numThemes = 19;
    static constexpr int maxPresetId = 99999999;

    static const char* const themeNames[numThemes];

    VxMainMenuHandler();
    virtual ~VxMainMenuHandler();
    virtual void handleMenuCommand (int id) = 0;

    void showMainMenu (juce::Rectangle<int> editorArea, juce::Component* target, int themeIndex, juce::Component* parent);
    juce::PopupMenu buildMainMenu (int themeIndex);
    static juce::PopupMenu::Options mainMenuOptions (juce::Rectangle<int> editorArea, juce::Component* target,
                                                     juce::Component* parent);

    void showPresetFolderMenu (juce::Rectangle<int> editorArea, juce::Component* target, const juce::String& root,
                               const juce::String& currentFile, juce::Component* owner);
    // Refills presetFileList from the folders under `root`, ticking `currentFile`.
    juce::PopupMenu buildPresetFolderMenu (const juce::String& root, const juce::String& currentFile);
    // One submenu per folder of the walk in `folder`, each with its own
    // subfolders first and then its presets.
    void addFolderSubmenus (juce::PopupMenu& menu, const juce::File& folder, const FolderWalk& walk,
                            const juce::String& currentFile);
    void addPresetFiles (const juce::File& folder, juce::PopupMenu& menu, const juce::String& currentFile);
    static juce::PopupMenu::Options presetMenuOptions (juce::Rectangle<int> editorArea, juce::Component* target);

    // The listed file of menu id `id`, or empty when out of range or gone.
    juce::String getPresetFileForIndex (int id, const juce::String& root) const;
    // Menu id of the preset before (direction 0) or after (1) `currentFile`, with
    // wrap-around; 0 when nothing is listed.
    int stepTarget (const juce::String& currentFile, int direction) const;

    // Sorts by full path ignoring case.
    static void sortByPath (juce::Array<juce::File>& files);
    // The text between the last separator and the last "." after it.
    static juce::String presetDisplayName (const juce::String& path);

    std::vector<juce::String> presetFileList;
    juce::HyperlinkButton webLinks[3];
    juce::String presetWildcard { "*.torvin" };
    bool currentFileFound = false;

private:
    void dispatchMenuResult (int result);

    JUCE_DECLARE_NON_COPYABLE (VxMainMenuHandler)
};
