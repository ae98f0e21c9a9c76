/*
 * Holds the state that the strip's methods share: the controls, their looks, the parameter
 * attachments and the paths behind the preset menu. After construction, attachParameters has to
 * run before the controls drive any parameter. Step edits and randomising need a unit page among
 * the parents and do nothing without one. Saving may span several calls, from the menu through the
 * dialog to the overwrite answer, with the target kept in a member between them.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_ArrowButton.h"
#include "gui/laf/VxCLAF_FlatButton.h"
#include "gui/laf/VxCLAF_FlatKnob.h"
#include "gui/laf/VxCLAF_FlatMenu.h"
#include "gui/laf/VxCLAF_MpenvDescrptLabel.h"
#include "gui/laf/VxCLAF_NumbBox.h"
#include "gui/laf/VxCLAF_OnOffButton.h"
#include "gui/laf/VxCLAF_RcButton.h"
#include "gui/laf/VxCLAF_SvgButton.h"
#include "gui/modsrc/SeqDirButton.h"
#include "gui/modsrc/StepMpeSlfoModeButton.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/RndButton.h"
#include "gui/toolkit/VxComboBox.h"
#include "gui/toolkit/VxSlider.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxComboBoxAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"

class Torvin_StepSeqUnitPanel;

// The control strip of a step-sequencer/multi-point-envelope unit: power,
// mode, direction, trigger and sync, Bipolar/One Shot/Retrig/Sustain, the
// Speed, Shuffle, Delay, Fade In and Smooth knobs, the randomise and
// step-edit buttons, and in envelope mode the editor help and the shape
// preset menu.
class Torvin_StepSeqCtrlPanel : public VxGuiBase
{
public:
    // Ids from firstShapeId on stand for files: 1006 is shapeFiles[2]. That range is open upwards,
    // so a new command needs an id below it, and not 0, which JUCE returns for a dismissed menu.
    enum MenuId { saveId = 1000, saveAsId = 1001, openFolderId = 1002, setFolderId = 1003, firstShapeId = 1004 };

    explicit Torvin_StepSeqCtrlPanel (int unitIndex);
    ~Torvin_StepSeqCtrlPanel() override;

    void resized() override;
    void handleSaveChoice (int choice) override;
    virtual std::unique_ptr<juce::XmlElement> createShapePresetXml (const juce::String& name);

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void setMode (int mode);
    void updateRetrigDependents();
    void setControlsEnabled (bool on);
    // The selector is the only place where the mode is kept.
    int getCurrentMode() const { return modeSelector.getSelectedIndex(); }

    // Shape presets.
    void showPresetMenu();
    juce::PopupMenu createPresetMenu();
    void buildShapePresetMenu (juce::PopupMenu& menu, const juce::String& folder);
    void handlePresetMenuResult (int id);
    void saveShapePreset (int id);
    // The save dialog's answer: extension settled, then the overwrite
    // question for an existing file, then the write.
    void saveShapePresetAs (const juce::File& chosen);
    bool writeShapeFile (const juce::File& target);
    void loadShapePreset (int index);
    void shapeFolderChosen (const juce::Array<juce::File>& results);
    void showFolderNotFoundMessage();

    // Both are full paths. currentShapeFile changes only once a preset has been read successfully.
    juce::String shapeFolder, currentShapeFile;
    // In the order of the menu ids, so it must not be sorted or filtered on its own.
    juce::StringArray shapeFiles;
    const juce::String shapeExtension { ".mpeshape" };

    MappableButton power;
    StepMpeSlfoModeButton modeSelector;
    SeqDirButton dirSelector;
    VxComboBox triggerMenu, syncMenu;
    MappableButton bipolar, oneShot, retrig;
    RndButton rndButton;
    VxSlider rndRange;
    juce::TextButton left { "<" }, right { ">" }, up { "up" }, down { "down" };
    juce::Label helpLabel;
    MappableButton sustain;
    juce::TextButton menuButton { "Menu" };
    FxKnob speed, shuffle, delay, fade, smooth;

private:
    Torvin_StepSeqUnitPanel* findUnitPage() const;
    void styleToggle (MappableButton& b, const juce::String& text);
    void styleKnob (FxKnob& k, const juce::String& name, const juce::String& tooltip);
    void styleMenu (VxComboBox& menu);
    void styleStepButton (juce::Button& b, const juce::String& tooltip);
    void stepEdit (int op);
    void randomise();

    // Shared between all users of a look and freed with the last one. The controls only point to
    // them.
    juce::SharedResourcePointer<VxCLAF_OnOffButton> powerLook;
    juce::SharedResourcePointer<VxCLAF_FlatKnob> knobLook;
    juce::SharedResourcePointer<VxCLAF_FlatMenu> menuLook;
    juce::SharedResourcePointer<VxCLAF_FlatButton> buttonLook;
    juce::SharedResourcePointer<VxCLAF_RcButton> rcLook;
    juce::SharedResourcePointer<VxCLAF_NumbBox> numbLook;
    juce::SharedResourcePointer<VxCLAF_ArrowButton> arrowLook;
    juce::SharedResourcePointer<VxCLAF_MpenvDescrptLabel> helpLook;
    juce::SharedResourcePointer<VxCLAF_SvgButton> svgLook;
    // Counted from 0 and clamped to 0 to 2; the parameter ids use this number plus 1.
    int unitIndex;
    juce::ValueTree treeCopy;
    // Target waiting for the overwrite answer; empty when no question is pending.
    juce::File pendingOverwrite;
    // Kept as a member because an asynchronous dialog needs its chooser alive until the answer.
    // Starting another dialog replaces it.
    std::unique_ptr<juce::FileChooser> chooser;

    // Attachments refer to the controls above, so they are declared after them and destroyed
    // earlier.
    std::vector<std::unique_ptr<VxSliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<VxButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<VxComboBoxAttachment>> menuAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_StepSeqCtrlPanel)
};
