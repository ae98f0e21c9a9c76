#pragma once

#include "gui/laf/VxCLAF_PresetButton.h"

#include "gui/editor/SliderValComponent.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxCLAF_MenuLabel.h"
#include "gui/laf/VxCLAF_ValDispLabel.h"
#include "gui/toolkit/VxGuiBase.h"

// The bar across the top of the window: product and version, the main menu,
// the preset name with stepping, save, undo/redo, the browser toggle, the
// optional value display and the maker name.
class VxSeqCollection2_MenuPanel : public VxGuiBase
{
public:

    enum Slot { versionSlot, menuSlot, presetSlot, previousSlot, nextSlot, saveSlot, saveAsSlot, undoSlot, redoSlot, browserSlot, numSlots };

    explicit VxSeqCollection2_MenuPanel (juce::ValueTree stateTree);
    ~VxSeqCollection2_MenuPanel() override;

    void resized() override;
    void updateLayout() override;
    void applyColourTheme() override;
    void handleSaveChoice (int choice) override;
    void valueChanged (juce::Value& value) override;
    void buttonClicked (juce::Button* button) override;

    // The "Overwrite existing file?" question at the Save button.
    void confirmOverwrite();
    // Adds or removes the value display as `shown` says and lays out again.
    void setValueDisplayShown (bool shown);
    void setUndoRedoEnabled (bool undo, bool redo);

    juce::SharedResourcePointer<VxCLAF_PresetButton> buttonLook;
    juce::SharedResourcePointer<VxCLAF_MenuLabel> labelLook;
    juce::SharedResourcePointer<VxCLAF_ValDispLabel> valueDisplayLook;

    juce::Label productLabel;
    juce::TextButton versionLabel, menuButton, presetButton, previousButton, nextButton, saveButton, saveAsButton,
        undoButton, redoButton, browserButton;
    juce::Label makerLabel;
    SliderValComponent valueDisplay;

    bool valueDisplayShown = false;
    bool canUndo = false, canRedo = false;
    juce::Value presetNameValue;

    // Rectangles of the last layout.
    juce::Array<juce::Rectangle<int>> slotBounds;
    juce::Rectangle<int> productBounds, makerBounds, valueDisplayBounds;

private:
    juce::ValueTree stateTree;
    const juce::Identifier presetNameId { "preset_n" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxSeqCollection2_MenuPanel)
};
