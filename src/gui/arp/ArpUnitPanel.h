/*
 * Gathers the controls of one arpeggiator unit as plain members, together with the lists of
 * attachments that tie controls to parameters. attachParameters takes the parameter state to bind
 * to, while restoreFromTree and resetToDefaults set values across the whole panel. Declaration
 * order carries meaning here, because C++ builds members from the top down and destroys them from
 * the bottom up.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/arp/ArpLayerButton.h"
#include "gui/arp/ArpMSlider.h"
#include "gui/arp/ArpMode2HoldNotesDisp.h"
#include "gui/arp/ArpModeButton.h"
#include "gui/arp/ArpOctRangeButton.h"
#include "gui/arp/Arp_Buttonx16.h"
#include "gui/arp/Arp_StepLedPanel.h"
#include "gui/arp/GridPanel.h"
#include "gui/arp/Mode1MSlider.h"
#include "gui/arp/ParamPageButton.h"
#include "gui/laf/VxCLAF_ArpCtrlLabel.h"
#include "gui/laf/VxCLAF_ArpNumbBox.h"
#include "gui/laf/VxCLAF_ArrowButton.h"
#include "gui/laf/VxCLAF_FlatButton.h"
#include "gui/laf/VxCLAF_FlatMenu2.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/VxComboBox.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxComboBoxAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"
#include "params/ParameterIds.h"

class MidiFxArpData;

// The controls of one arpeggiator unit (unit index 0 or 1): selectors,
// number boxes and lists on the left and at the top, the step widgets on
// the right, all sharing the step columns of the velocity bars.
class ArpUnitPanel : public VxGuiBase
{
public:
    // The last entry is the count and sizes numberBoxes, here 6, so a new box has to go before it.
    // The other entries are indexes 0 to 5 into that array.
    enum NumberBox { stepSizeBox, transposeBox, velInBox, gateBox, shuffleBox, rateBox, numNumberBoxes };
    // numCombos sizes combos in the same way: four lists with indexes 0 to 3.
    enum Combo { patternCombo, speedCombo, lowNoteCombo, highNoteCombo, numCombos };

    ArpUnitPanel (MidiFxArpData* data, juce::ValueTree arpTree, juce::UndoManager* undoManager, int unitIndex);
    ~ArpUnitPanel() override;

    void resized() override;
    void paint (juce::Graphics& g) override;
    void applyColourTheme() override;
    void enablementChanged() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    // Sets every control from a unit tree; sourceUnit -1 reads this unit's
    // keys, 1 or 2 reads that unit's keys (a copy between units).
    void restoreFromTree (const juce::ValueTree& tree, int sourceUnit);
    void resetToDefaults();

    void applyStepCount();
    void updateStepEnables();
    void showSelectedPage();
    void showSelectedMode();
    void showSyncControls();
    void shiftAllSteps (int direction);
    void stepArpPreset (bool next);

    int stepCount() const;
    // Keys count units from 1 while unitIndex counts from 0, so the panel with index 0 asks for
    // the keys of unit 1.
    juce::String prefix() const { return ParameterIds::arpUnit (unitIndex + 1, ""); }

    const int unitIndex;
    // The looks are reference-counted and shared with other holders. They stand before the
    // controls so that they are released only after the controls are gone.
    juce::SharedResourcePointer<VxCLAF_ArpCtrlLabel> labelLook;
    juce::SharedResourcePointer<VxCLAF_FlatMenu2> menuLook;
    juce::SharedResourcePointer<VxCLAF_ArpNumbBox> numbBoxLook;
    juce::SharedResourcePointer<VxCLAF_FlatButton> flatLook;
    juce::SharedResourcePointer<VxCLAF_ArrowButton> arrowLook;

    Mode1MSlider pitchSlider;
    GridPanel grid;
    ArpMode2HoldNotesDisp heldNotes;
    Arp_Buttonx16 slideRow, onOffRow;
    ArpMSlider velSlider, gateSlider, octSlider, probSlider, modSlider;
    ParamPageButton pageSelector;
    ArpOctRangeButton octRange;
    ArpLayerButton layerSelector;
    MappableButton holdButton;
    VxComboBox syncSelector;
    ArpModeButton modeSelector;
    juce::Label labels[9];
    VxComboBox combos[numCombos];
    FxKnob numberBoxes[numNumberBoxes];
    Arp_StepLedPanel leds;
    juce::TextButton presetPrev { "<" }, presetNext { ">" }, shiftLeft { "<" }, shiftRight { ">" };

    // Attachments stand after the controls they refer to, so they are destroyed first and can
    // detach while those controls still exist.
    juce::OwnedArray<VxSliderAttachment> sliderAttachments;
    juce::OwnedArray<VxButtonAttachment> buttonAttachments;
    juce::OwnedArray<VxComboBoxAttachment> comboAttachments;

private:
    // These pointers lead to this object's own sliders, so they need no deletion and stay valid as
    // long as the panel, which cannot be copied.
    ArpMSlider* multiSliders[5] { &velSlider, &gateSlider, &octSlider, &probSlider, &modSlider };
    void styleComboBox (VxComboBox& combo);
    void styleNumberBox (FxKnob& box, const juce::String& name, const juce::String& tooltip, double maximum);
    void styleArrowButton (juce::TextButton& button);
    juce::Path outlinePath, boxPath;
    juce::CriticalSection restoreLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpUnitPanel)
};
