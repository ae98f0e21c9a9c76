/*
 * Declares a panel in which one pair of knobs serves several interaction modes, with the mode box
 * and the sync button deciding what the knobs mean. After either changes, updateModeControls must
 * run to bring captions, texts and layout back into step.
 */
#pragma once

#include <juce_dsp/juce_dsp.h>

#include "gui/laf/VxCLAF_FlatMenu.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_LinIterpButton.h"
#include "gui/laf/VxCLAF_VerChoiseButton.h"
#include "gui/osc/ModOscSubPanel.h"
#include "gui/osc/ModOscUnitPanel.h"
#include "gui/toolkit/VxComboBox.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxComboBoxAttachment.h"

// The Mod OSC mode: two oscillator strips, the interaction mode of
// oscillator 1 on oscillator 2 with its mode-dependent controls, and the sub
// strip.
class Torvin_ModOscPanel : public VxGuiBase
{
public:
    explicit Torvin_ModOscPanel (OscData* data);
    ~Torvin_ModOscPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void updateModeControls();
    juce::String getControlValueText (double v) const;
    void rebuildSeparators();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;

    // The shared look-and-feel objects are declared before the controls that use them, so they are
    // destroyed after them.
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_FlatMenu> menuLook;
    juce::SharedResourcePointer<VxCLAF_VerChoiseButton> choiceLook;
    juce::SharedResourcePointer<VxCLAF_LinIterpButton> punchLook;
    ModOscUnitPanel units[2];
    ModOscSubPanel sub;
    juce::Label modeLabel, syncLabel;
    VxComboBox modeBox { "Selects the interaction of oscillator 1 with oscillator 2" };
    MappableButton syncMode;
    VxModulatableKnob control1 { 2 }, control2 { 2 };
    MappableButton fmOption;
    juce::TextButton punch;
    // Keeps the lines of the last layout, so they can be recoloured without computing them again.
    juce::Path separators;
    juce::DrawablePath separatorDrawable;
    juce::dsp::LookupTableTransform<float> pitchTable;
    // Declared after the controls, so the attachments are destroyed before the controls they are
    // bound to.
    std::unique_ptr<VxComboBoxAttachment> modeAttachment;
    std::vector<std::unique_ptr<VxButtonAttachment>> buttonAttachments;

private:
    void setUpChoiceButton (MappableButton& b, const juce::String& text);
    void themeChoiceButton (MappableButton& b);
    // Zero-based, and -1 when nothing is selected.
    int mode() const { return modeBox.getSelectedItemIndex(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_ModOscPanel)
};
