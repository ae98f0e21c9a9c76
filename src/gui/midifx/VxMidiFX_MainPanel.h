#pragma once

#include <functional>

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxCLAF_LockButton2.h"
#include "gui/laf/VxCLAF_MenuButton.h"
#include "gui/midifx/VxMidiFX_RackContentPanel.h"
#include "gui/midifx/VxMidiFxUnitContext.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxRackMainHost.h"
#include "platform/FolderOpener.h"

class MidiFxModels;

// The "MIDI FX" page: a frame with a horizontally scrolling viewport that
// shows the rack content, and a tab with Menu, Lock and Bypass. Keeps the
// scroll position in the "midifx" tree and saves, lists and loads rack
// presets (".torvinmfx").
class VxMidiFX_MainPanel : public VxGuiBase,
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

    static constexpr const char* presetExtension = ".torvinmfx";

    VxMidiFX_MainPanel (juce::AudioProcessorValueTreeState& state, MidiFxModels& models, juce::ValueTree midiFxTree,
                        const VxMidiFxUnitContext& context);
    ~VxMidiFX_MainPanel() override;

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;
    void timerCallback (int timerId) override;

    // juce::DragAndDropTarget
    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDragMove (const SourceDetails& details) override;
    void itemDropped (const SourceDetails&) override {}

    // juce::ScrollBar::Listener
    void scrollBarMoved (juce::ScrollBar*, double) override;

    // VxRackMainHost
    void storeScrollPosition() override;
    void restoreScrollPosition();

    bool isLocked() const;
    void clearRackUnlessLocked();
    void refreshAfterPresetLoad();
    void refreshAfterInit();
    // Rack and Lock back in line with the state (preset load, undo step).
    void refreshRackFromState() { refreshAfterPresetLoad(); }
    void initialiseScaler();

    // Rack menu.
    void showRackMenu (juce::Button* button);
    void buildRackMenu (juce::PopupMenu& menu);
    void scanPresetFolder (juce::PopupMenu& menu, const juce::String& folder);
    void handleRackMenuResult (int itemId);

    // Rack presets.
    void loadRackPresetFile (int index);
    void saveRackPresetAs (int code);
    // The save dialog's answer: the file the user named.
    void onSaveFileChosen (const juce::File& chosen);
    // The folder chooser's answer; a cancelled chooser keeps the folder.
    void onPresetFolderChosen (const juce::Array<juce::File>& chosen);
    // The answer of the overwrite question (0 overwrite, 1 save as new).
    void answerSaveChoice (int choice);
    std::unique_ptr<juce::XmlElement> createRackPresetXml (const juce::String& name);
    // Writes the rack through a temporary file that replaces the target only
    // when complete; a failure is reported and leaves the old file.
    bool writeRackPreset (const juce::File& file);
    // The file a chosen save name lands in: in the chosen folder, with the
    // extension appended unless the name already ends in it.
    static juce::File finalPresetFile (const juce::File& chosen);

    void showPresetFolderNotFound();
    void showMessage (const juce::String& text);
    void showFolderPermissionMessage();

    juce::SharedResourcePointer<VxCLAF_Base> baseLook;
    juce::SharedResourcePointer<VxCLAF_MenuButton> menuLook;
    juce::SharedResourcePointer<VxCLAF_LockButton2> lockLook;
    juce::Rectangle<float> area, frame, tab;
    juce::Rectangle<int> buttonArea;
    juce::Path framePath;
    juce::Viewport viewport;
    std::unique_ptr<VxMidiFX_RackContentPanel> content;
    juce::TextButton menuButton { "Menu" }, lockButton { "Lock" }, bypassButton { "Bypass" };
    juce::ValueTree stateTree;
    juce::StringArray presetFiles;
    juce::String presetFolder;
    juce::String currentPresetPath;
    juce::String lastSaveFolder;
    juce::File pendingOverwrite;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> bypassAttachment;
    std::unique_ptr<juce::FileChooser> chooser;
    FolderOpener folderOpener;
    // Asks whether an existing file may be replaced; answered through
    // answerSaveChoice. Tests replace it.
    std::function<void (const juce::File&)> overwriteQuestion;
    // Shows a short message; tests replace it.
    std::function<void (const juce::String&)> messageSink;

private:
    void setupRackHeaderButton (juce::TextButton& button, const juce::String& text);
    void updateViewportEnablement();
    juce::String settingsPresetFolder (bool& haveEditor) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiFX_MainPanel)
};
