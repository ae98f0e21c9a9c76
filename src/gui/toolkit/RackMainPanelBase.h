#pragma once

#include <functional>

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/toolkit/RackContentBase.h"
#include "gui/toolkit/RackPresetFiles.h"
#include "gui/toolkit/RackPresetFlow.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxRackMainHost.h"
#include "platform/FolderOpener.h"

// What the audio-effect and the MIDI-effect rack pages share: the Menu, Lock
// and Bypass buttons of the header tab, the rack menu with its presets, the
// rack presets' save and load, and the delayed store of the scroll position.
// Each rack supplies its content, its preset XML, its folder setting and its
// look.
class RackMainPanelBase : public VxGuiBase,
                          public juce::DragAndDropTarget,
                          public juce::ScrollBar::Listener,
                          public VxRackMainHost
{
public:
    enum MenuIds
    {
        saveItemId = 1000,
        saveAsItemId = 1001,
        openFolderItemId = 1002,
        setFolderItemId = 1003,
        deleteAllItemId = 1004,
        minimiseAllItemId = 1005,
        maximiseAllItemId = 1006,
        firstPresetItemId = 1007
    };

    // What the rack's presets are and where a save starts.
    struct PresetRules
    {
        const char* extension;
        RackPresetFiles::ScanRules scan;
        // A save dialog starts in the folder the last one wrote to.
        bool saveStartsInLastFolder = false;
    };

    // The texts and ids that make Lock and Bypass the rack's own.
    struct HeaderRules
    {
        const char* lockKey;
        const char* lockTooltip;
        const char* bypassParameterId;
        const char* bypassTooltip;
    };

    void timerCallback (int timerId) override;

    bool isLocked() const;
    // Unplugs every unit unless the rack is locked.
    void clearRackUnlessLocked();

    // juce::ScrollBar::Listener
    void scrollBarMoved (juce::ScrollBar*, double) override;

    // juce::DragAndDropTarget
    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDropped (const SourceDetails&) override {}

    // Rack menu.
    void showRackMenu (juce::Button* button);
    void buildRackMenu (juce::PopupMenu& menu);
    void scanPresetFolder (juce::PopupMenu& menu, const juce::String& folder);
    void handleRackMenuResult (int itemId);

    // Rack presets.
    void loadRackPresetFile (int index);
    // saveItemId writes over the current preset file, anything else asks for a new file.
    void saveRackPresetAs (int mode);
    // The save dialog's answer: the file the user named.
    void onSaveFileChosen (const juce::File& chosen);
    // The folder chooser's answer; nothing chosen keeps the folder.
    void onPresetFolderChosen (const juce::Array<juce::File>& chosen);
    // The answer of the overwrite question (0 overwrite, 1 save as new).
    void answerSaveChoice (int choice);
    virtual std::unique_ptr<juce::XmlElement> createRackPresetXml (const juce::String& name) = 0;
    // Writes the rack to the file through a temporary file that replaces the
    // target only when complete; a failure is reported and leaves the old file.
    bool writeRackPreset (const juce::File& file);

    void showPresetFolderNotFound();
    // A short message in a call-out box at the Menu button.
    virtual void showMessage (const juce::String& text);
    void showFolderPermissionMessage();

    juce::TextButton menuButton { "Menu" }, lockButton { "Lock" }, bypassButton { "Bypass" };
    juce::Viewport viewport;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> bypassAttachment;
    juce::ValueTree stateTree;
    juce::StringArray presetFiles;
    juce::String presetFolder;
    juce::String currentPresetPath;
    // Where the last save dialog wrote; empty until then.
    juce::String lastSaveFolder;
    juce::File pendingOverwrite;
    std::unique_ptr<juce::FileChooser> chooser;
    FolderOpener folderOpener;
    // Asks whether an existing file may be replaced; answered through
    // answerSaveChoice. Tests replace it.
    std::function<void (const juce::File&)> overwriteQuestion;
    // Shows a short message; tests replace it.
    std::function<void (const juce::String&)> messageSink;

protected:
    RackMainPanelBase (juce::ValueTree stateTree, const PresetRules& presetRules, const HeaderRules& headerRules);
    ~RackMainPanelBase() override;

    // Lock and Bypass in their look, once the header buttons are set up, and
    // the viewport with its horizontal scroll bar.
    void setupLockBypassAndViewport (juce::AudioProcessorValueTreeState& state, juce::LookAndFeel& lockLook);
    // The viewport is enabled exactly when Bypass is off.
    void updateViewportEnablement();
    // First steps of a rack page's destruction, before its content goes.
    void releaseRackPage();

    virtual RackContentBase* getRackContent() const = 0;
    // The rack's preset folder setting; haveEditor is false, and the answer
    // empty, without an editor above the panel.
    virtual juce::String readFolderSetting (bool& haveEditor) const = 0;
    virtual void writeFolderSetting (const juce::String& folder) = 0;

private:
    // The setting when there is an editor (kept as the panel's folder),
    // otherwise the panel's folder.
    juce::String refreshedFolder();
    RackPresetFlow::Hooks makePresetHooks();

    const HeaderRules header;
    const juce::String extension;
    const RackPresetFiles::ScanRules scanRules;
    const bool saveStartsInLastFolder;
    RackPresetFlow presetFlow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackMainPanelBase)
};
