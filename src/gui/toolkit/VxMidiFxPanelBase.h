#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_FxUnitLabel.h"
#include "gui/laf/VxCLAF_SvgButton.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/RackPresetFlow.h"
#include "gui/toolkit/VxGuiBase.h"
#include "platform/FolderOpener.h"

class VxRackContentHost;

// Base of every unit panel of both racks: the vertical header strip with the
// rotated title and the power, minimise and menu buttons, the rack colours,
// the compact minimised form, the unit menu (with the scaler's and the
// arpeggiator's own presets), "Delete This FX" and reordering by drag and drop.
class VxMidiFxPanelBase : public VxGuiBase,
                          public juce::DragAndDropContainer,
                          public juce::DragAndDropTarget
{
public:
    enum MenuIds
    {
        saveItemId = 1000,
        saveAsItemId = 1001,
        openFolderItemId = 1002,
        setFolderItemId = 1003,
        initialiseUnitItemId = 1004,
        deleteItemId = 1005,
        copyArpToSecondItemId = 1006,
        copyArpToFirstItemId = 1007,
        firstPresetItemId = 1008
    };

    static constexpr int scalerUnit = 3;
    static constexpr int arpUnit = 7;

    VxMidiFxPanelBase();
    ~VxMidiFxPanelBase() override;

    // juce::Component
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override {}
    void resized() override {}

    // VxGuiBase
    void handleSaveChoice (int choice) override;

    // juce::DragAndDropTarget
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    // What every unit panel supplies.
    virtual void initialiseUnit() {}
    virtual void saveUnitState (juce::ValueTree& parent) { juce::ignoreUnused (parent); }
    virtual void loadUnitState (const juce::ValueTree& state) { juce::ignoreUnused (state); }
    virtual void setUnitEnabled (bool on) { juce::ignoreUnused (on); }
    virtual std::unique_ptr<juce::XmlElement> getUnitState (const juce::String& presetName);
    virtual void copyArpUnit (bool firstToSecond) { juce::ignoreUnused (firstToSecond); }

    // Called by the unit panels.
    void layoutHeader();
    void paintBackground (juce::Graphics& g);
    void paintDragHighlight (juce::Graphics& g);
    void applyHeaderColours();
    void useMidiFxColours();
    void restoreHeaderState (const juce::ValueTree& state);
    void attachPowerButton (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    // Unit menu.
    void showUnitMenu (juce::Button* button);
    void buildUnitMenu (juce::PopupMenu& menu);
    void handleUnitMenuResult (int itemId);
    void deleteUnit();

    // Drag and drop within the rack.
    void startUnitDrag (const juce::MouseEvent& e);
    bool isInDragHandle (juce::Point<float> position) const;
    juce::String ownDragId() const;
    // The unit's id in its rack: the audio rack type or the MIDI unit kind.
    int rackId() const noexcept { return isAudioRack ? rackType : unitId; }
    VxRackContentHost* findRackContent (juce::Component** contentComponent = nullptr) const;
    // Lets the main panel keep its scroll position and lay out again, or,
    // without one, lets the content panel lay out its units.
    void relayoutRack();

    // Unit presets (scaler and arpeggiator).
    bool hasUnitPresets() const noexcept { return ! isAudioRack && (unitId == scalerUnit || unitId == arpUnit); }
    void addPresetSection (juce::PopupMenu& menu);
    void scanUnitPresets (juce::PopupMenu& menu, const juce::String& folder);
    void loadUnitPreset (int index);
    void saveUnitPreset (int action);
    void stepUnitPreset (bool next, const juce::String& currentFile, const juce::String& folder);
    void onUnitPresetFolderChosen (const juce::FileChooser& chooser);
    void onUnitPresetSaveChosen (const juce::FileChooser& chooser);
    // Saves the unit preset under the name the user gave (`chosen`); the file
    // always lands in the folder `chosen` names, never outside it.
    void saveUnitPresetAs (const juce::File& chosen);
    void setUnitPresetFolder (const juce::String& folder);
    void showFolderNotFound();
    void showFolderPermissionMessage();
    // Copies the processor's folder of this unit into presetFolder through
    // the editor; nothing without an editor or for a unit without presets.
    void copyProcessorPresetFolder();
    // Writes through a temporary file that replaces the target only once it
    // is complete; false when that fails.
    static bool writeUnitPreset (juce::XmlElement& xml, const juce::File& file);
    // Writes this unit's preset to the file; a failure is reported and
    // leaves the file as it was.
    bool writeUnitPresetFile (const juce::File& file);

    juce::SharedResourcePointer<VxCLAF_SvgButton> headerButtonLook;
    juce::SharedResourcePointer<VxCLAF_FxUnitLabel> titleLook;
    juce::Rectangle<float> bodyArea;
    juce::Rectangle<float> headerArea;
    juce::Path headerPath;
    juce::Path bodyPath;
    MappableButton powerButton;
    juce::TextButton minimiseButton;
    juce::TextButton menuButton { "Menu" };
    juce::Label titleLabel;
    double widthFactor = 0.1;
    float layoutValue = 0.0f;
    int unitId = 0;
    int rackType = 0;
    juce::StringArray audioDragIds;
    juce::StringArray midiDragIds;
    bool dragHighlight = false;
    bool isAudioRack = true;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;
    juce::StringArray presetFiles;
    juce::String presetFolder;
    juce::String presetExtension;
    juce::String currentPresetFile;
    juce::String powerStateKey { "fx_harm_onoff" };
    juce::String minimisedKey { "minimized" };
    std::unique_ptr<juce::FileChooser> presetChooser;
    // A completed save name that exists, waiting for the overwrite answer.
    juce::File pendingOverwrite;
    FolderOpener folderOpener;
    RackPresetFlow presetFlow;

private:
    RackPresetFlow::Hooks makePresetHooks();
    void setupPowerButton();
    void setupMinimiseButton();
    void setupMenuButton();
    void setHeaderColours (bool audio);
    void onMinimiseClicked();
    void showDeleteMenu();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiFxPanelBase)
};
