#pragma once

#include "gui/toolkit/OneShotCallback.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

#include "gui/editor/VxBgComp.h"
#include "gui/editor/VxMainMenuHandler.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/presets/VxSaveAsNameWatcher.h"
#include "gui/toolkit/EditorServices.h"
#include "gui/toolkit/SharedTick.h"
#include "core/PresetFileWriter.h"
#include "platform/FolderOpener.h"

class TorvinAudioProcessor;
class Torvin_MainPanel;
class VxMessageWindow;

// The plug-in's editor window: one main panel laid out at the design size of
// 1204 x 750 and scaled to the window as a whole. It carries the main menu,
// the preset stepping, saving and loading, and answers the processor's
// command messages with one-shot timers that refresh the panels.
class TorvinAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::MultiTimer,
                                   public VxMainMenuHandler,
                                   public juce::DragAndDropContainer,
                                   public juce::AsyncUpdater,
                                   public EditorServices
{
public:
    static constexpr int designWidth = 1204;
    static constexpr int designHeight = 750;
    static constexpr float designAspectRatio = 1204.0f / 750.0f;
    static constexpr float minScale = 0.4f;

    enum TimerId
    {
        refreshAfterLoadTimer = 0,
        browserRefreshTimer = 1,
        afterInitTimer = 2,
        rackRebuildTimer = 3,
        displayRefreshTimer = 4,
        valuePopupTimer = 6,
        undoStateTimer = 7,
        valueDisplayTimer = 8,
        resizeRulesTimer = 9,
        modPanelPositionTimer = 10
    };

    explicit TorvinAudioProcessorEditor (TorvinAudioProcessor& processorIn);
    ~TorvinAudioProcessorEditor() override;

    void resized() override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void handleCommandMessage (int commandId) override;
    void timerCallback (int timerId) override;
    void handleAsyncUpdate() override;

    TorvinAudioProcessor& getProcessor() const noexcept { return torvin; }
    Torvin_MainPanel* getMainPanel() const noexcept { return mainPanel.get(); }
    VxMessageWindow* getMessageWindow() const noexcept { return messageWindow.get(); }

    // EditorServices
    juce::Component& getEditorComponent() noexcept override { return *this; }
    juce::String getMidiLearnCcText (const juce::String& parameterId) const override;
    void armMidiLearn (const juce::String& parameterId) override;
    void clearMidiMapEntry (const juce::String& parameterId) override;
    std::atomic<float>* getRawParameterValue (const juce::String& parameterId) const override;
    bool isModSourceIndexBipolar (int sourceIndex) const override;
    juce::Value& getDisplayRefreshValue() const noexcept override;
    juce::Value& getSourceSwitchValue() const noexcept override;
    juce::String getScalerPresetFolder() const override;
    juce::String getArpPresetFolder() const override;
    void setScalerPresetFolder (const juce::String& folder) override;
    void setArpPresetFolder (const juce::String& folder) override;
    juce::String getShapePresetFolder() const override;
    void setShapePresetFolder (const juce::String& folder) override;
    void loadPresetFile (const juce::File& file, int refreshDelayMs) override;
    juce::String getCurrentPresetFile() const override;
    void setCurrentPresetFile (const juce::String& path) override;
    juce::String getPresetLocation() const override;
    void applyPresetInfoName() override;
    void showPresetMessage (const juce::String& title, const juce::String& text) override;
    juce::Value& getHighlightedSourceValue() noexcept override;
    bool isModSourceBipolar (const juce::String& shortName) const override;
    int getModPanelPosition() const override;
    void showBottomModPanel (int page) override;
    juce::String getAudioFxPresetFolder() const override;
    void setAudioFxPresetFolder (const juce::String& folder) override;
    juce::String getMidiFxPresetFolder() const override;
    void setMidiFxPresetFolder (const juce::String& folder) override;

    // The colours the editor gives the shared base look while it is the
    // framework's default look.
    static void applyBaseLookColours (VxCLAF_Base& look);
    // Fill and outline of the editor's call-out boxes.
    static void setCallOutColours (juce::Component& box);
    // Whether the host executable named `name` is one that must not resize the window.
    static bool isHostWithoutResizing (const juce::String& executableName);

    // Main menu and command dispatch.
    void showMainMenu (juce::Button& menuButton);
    void handleMenuCommand (int id) override;

    // Preset-folder menu and stepping: direction 1 next, 0 previous.
    void showPresetFolderMenu (juce::Button& presetButton);
    void stepPreset (int direction);

    // Saving and loading: saveAs 0 overwrites the current file (the save-as
    // form when there is none), 1 opens the save-as form.
    void savePreset (int saveAs);
    void launchSaveAsFileChooser (int choice);
    // `typedName`: the file name as typed in the dialog, when known.
    void handleSaveAsResult (const juce::File& chosen, std::optional<juce::String> typedName = std::nullopt);
    void overwritePendingSavePath();
    // What a failed preset write says: permission, a full disk or the system's error.
    void showPresetWriteFailure (const PresetFileWriter::Result& write);
    void loadPresetFile (const juce::String& path);
    // The message for a preset the user picked that did not load.
    void showLoadFailure (const juce::String& failure);
    void loadPresetByIndex (int id);
    void showFolderPermissionMessage() override;
    void showCallOutMessage (const juce::String& text, juce::Colour background, juce::Colour textColour, int width,
                             int height, juce::Component& target) override;
    // "Settings not saved." over the whole editor, after a failed settings write.
    void showSettingsNotSavedMessage();
    void closeMessageWindow();
    void performUndoRedo (int redo);

    // The editor size for a zoom factor, and the scale stored for a width.
    static juce::Point<int> sizeForScale (float scale);

    juce::String presetFileExtension { ".torvin" };
    juce::ValueTree presetInfoTree;
    juce::String pendingSavePath;
    std::unique_ptr<juce::FileChooser> saveAsChooser;
    VxSaveAsNameWatcher saveAsNameWatcher;
    // Opens the file a preset write goes to; replaceable to make the write fail (a full disk).
    PresetFileWriter::Opener presetFileOpener;
    // Shows the preset folder ("Open Preset Folder").
    FolderOpener folderOpener;

private:
    void initialiseSound();
    void showMessage (const juce::String& title, const juce::String& text, float sizeRatio);
    void applyResizeRules();
    void storeWindowSize();
    void refreshAfterPresetLoad();
    void showWheelPositions();
    void pollModulatorDisplays();
    juce::Rectangle<int> saveAsButtonArea() const;

    // Held first, so it outlives every child component.
    juce::SharedResourcePointer<VxCLAF_Base> baseLook;
    TorvinAudioProcessor& torvin;
    VxBgComp backgroundComponent;
    std::unique_ptr<Torvin_MainPanel> mainPanel;
    std::unique_ptr<VxMessageWindow> messageWindow;

    // The modulator displays' change flags are polled every second tick of the
    // shared display clock, in the wake-up of the displays' own polls.
    int displayPollTicks = 0;
    SharedTick displayPollTick { SharedTick::displayFrameMs, [this] { pollModulatorDisplays(); } };

    // Declared last: a pending call ends before the members it uses.
    OneShotCallback refreshFiltersLater;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvinAudioProcessorEditor)
};
