#pragma once

#include <functional>

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/fxrack/VxRackFX_RackContentPanel.h"
#include "gui/laf/VxCLAF_LockButton2.h"
#include "gui/laf/VxCLAF_SvgButton.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxRackMainHost.h"
#include "platform/FolderOpener.h"

class FxModels;
class FxRackOrder;
class ScopeData;

// The audio-effect rack page: a header tab with Menu, Lock and Bypass and a
// horizontally scrolling viewport with the row of units. Keeps the scroll
// position in the rack tree and saves, lists and loads rack presets.
class VxRackFx_MainPanel : public VxGuiBase,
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

    static constexpr const char* presetExtension = ".torvinafx";

    VxRackFx_MainPanel (juce::AudioProcessorValueTreeState& state, juce::UndoManager* undoManager,
                        FxRackOrder& rackOrder, FxModels& models, ScopeData* scopeData,
                        juce::TimeSliceThread* scopeThread, juce::ValueTree rackTree);
    ~VxRackFx_MainPanel() override;

    void resized() override;
    void paint (juce::Graphics& g) override;
    void applyColourTheme() override;
    void timerCallback (int timerId) override;

    // VxRackMainHost
    void storeScrollPosition() override;

    // juce::ScrollBar::Listener
    void scrollBarMoved (juce::ScrollBar*, double) override;

    // juce::DragAndDropTarget
    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDragMove (const SourceDetails& details) override;
    void itemDropped (const SourceDetails&) override {}

    void clearRackUnlessLocked();
    void refreshFromState();
    void rebuildRack();
    void rebuildRackFromStoredOrder() { rebuildRack(); }
    bool isLocked() const { return stateTree.getProperty ("audiofx_lock").toString().getIntValue() > 0; }

    // Rack menu.
    void showRackMenu (juce::Button* button);
    void buildRackMenu (juce::PopupMenu& menu);
    void handleRackMenuResult (int itemId);
    void scanPresetFolder (juce::PopupMenu& menu, const juce::String& folder);

    // Rack presets.
    void loadRackPresetFile (int index);
    void saveRackPresetAs (int mode);
    // The save dialog's answer: the file the user named.
    void onSaveFileChosen (const juce::File& chosen);
    // The folder chooser's answer; nothing chosen keeps the folder.
    void onPresetFolderChosen (const juce::Array<juce::File>& chosen);
    // The answer of the overwrite question (0 overwrite, 1 save as new).
    void answerSaveChoice (int choice);
    std::unique_ptr<juce::XmlElement> createRackPresetXml (const juce::String& name);
    // Writes the rack to the file through a temporary file; false on failure.
    bool writeRackPreset (const juce::File& file);
    void setPresetFolder (const juce::String& folder);

    // The file a chosen save name lands in: in the chosen folder, with the
    // preset extension appended unless it already ends in it.
    static juce::File finalPresetFile (const juce::File& chosen);

    void showPresetFolderNotFound();
    void showMessage (const juce::String& text);
    void showFolderPermissionMessage();

    std::unique_ptr<VxRackFX_RackContentPanel> content;
    juce::SharedResourcePointer<VxCLAF_SvgButton> menuLook;
    juce::SharedResourcePointer<VxCLAF_LockButton2> lockLook;
    juce::TextButton menuButton { "Menu" }, lockButton { "Lock" }, bypassButton { "Bypass" };
    juce::Viewport viewport;
    juce::ValueTree stateTree;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> bypassAttachment;
    juce::Path backgroundPath;
    juce::Rectangle<float> rackArea, tabArea;
    juce::StringArray presetFiles;
    juce::String presetFolder;
    juce::String currentPresetPath;
    juce::File pendingOverwrite;
    std::unique_ptr<juce::FileChooser> chooser;
    FolderOpener folderOpener;
    // Asks whether an existing file may be replaced; answered through
    // answerSaveChoice. Tests replace it.
    std::function<void (const juce::File&)> overwriteQuestion;
    // Shows a short message; tests replace it.
    std::function<void (const juce::String&)> messageSink;

private:
    void setupHeaderButton (juce::TextButton& button);
    void updateViewportEnablement();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_MainPanel)
};
