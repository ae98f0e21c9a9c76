/*
 * Declares the component for one oscillator strip, built around a fixed zero-based index. The id
 * helper joins that index with a suffix to form the strip's parameter ids, and attachParameters
 * takes the processor state those ids belong to. The header and unison frames are kept as
 * rectangles beside the drawable paths and the composite that form the background. Shared
 * look-and-feel objects come first among the members and parameter attachments last, an order that
 * matters at destruction.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_FlatMenu.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_NumbBox.h"
#include "gui/laf/VxCLAF_OnOffButton.h"
#include "gui/osc/OscTypeButton.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/OscOctButton.h"
#include "gui/toolkit/VxComboBox.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxModulatableKnob.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxComboBoxAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"
#include "params/ParameterIds.h"

// One oscillator strip of the 3OSC mode: power, title, phase, waveform,
// octave, pitch readouts, Tune, Fine, the pulse-width bar and the unison block.
class OscUnitPanel : public VxGuiBase
{
public:
    explicit OscUnitPanel (int oscillatorIndex);
    ~OscUnitPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void resetToDefaults();
    void updateEnabledState();
    void updateUnisonEnablement();
    void updateValueLabel (bool tune);

    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;
    void rebuildBackground();

    // Parameter ids count oscillators from one while index counts from zero, so index 0 asks for
    // oscillator 1.
    juce::String id (const char* suffix) const { return ParameterIds::oscillator (index + 1, suffix); }

    const int index;
    // Members are destroyed in reverse order, so these shared looks outlive the labels, buttons
    // and knobs declared below them.
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_NumbBox> numbLook;
    juce::SharedResourcePointer<VxCLAF_OnOffButton> onOffLook;
    juce::SharedResourcePointer<VxCLAF_FlatMenu> menuLook;
    juce::Rectangle<float> headerBox;
    juce::Rectangle<float> unisonFrame;
    juce::DrawablePath headerFill, headerOutline, frameFill, frameOutline;
    juce::DrawableComposite background;

    juce::Label title, phaseCaption, tuneReadout, fineReadout, unisonCaption;
    MappableButton power;
    FxKnob phase;
    OscTypeButton waveform;
    OscOctButton octave;
    VxModulatableKnob tune { 2 }, fine { 2 }, pulseWidth { 2 }, detune { 2 }, width { 2 };
    VxComboBox unison { "Sets the number of the unison oscillator" };

    // Declared after the controls so that they are destroyed first, while the button, combo box
    // and slider they were bound to still exist.
    std::unique_ptr<VxButtonAttachment> powerAttachment;
    std::unique_ptr<VxComboBoxAttachment> unisonAttachment;
    std::unique_ptr<VxSliderAttachment> phaseAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscUnitPanel)
};
