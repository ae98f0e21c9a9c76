/*
 * Declares the panel for one oscillator, holding its controls, their shared looks and their
 * parameter attachments. The member order matters, because C++ destroys members in reverse:
 * attachments first, then controls, then looks.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_BubbleMenu.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_NumbBox.h"
#include "gui/laf/VxCLAF_OnOffButton.h"
#include "gui/osc/TwoOscWavePanel.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/OscOctButton.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxModulatableKnob.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"
#include "params/ParameterIds.h"

// One oscillator of the 2OSC + SUB mode: header with power, title and phase,
// octave, pitch readouts, Tune, Fine, PW and the saw/pulse balance.
class TwoOscUnitPanel : public VxGuiBase
{
public:
    explicit TwoOscUnitPanel (int oscillatorIndex);
    ~TwoOscUnitPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void resetToDefaults();
    // Follows the power button's toggle state; call it after any change to that state that sends
    // no click.
    void updateEnabledState();
    void updateValueLabels();

    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;
    void rebuildBackground();

    // Builds the full parameter id from a suffix such as "_tune"; the ids count oscillators from
    // 1.
    juce::String id (const char* suffix) const { return ParameterIds::oscillator (index + 1, suffix); }

    const int index;
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_NumbBox> numbLook;
    juce::SharedResourcePointer<VxCLAF_OnOffButton> onOffLook;
    juce::SharedResourcePointer<VxCLAF_BubbleMenu> bubbleLook;
    // Written by resized() and read by rebuildBackground(), in this panel's coordinates.
    juce::Rectangle<float> headerBox;
    juce::DrawablePath boxFill, boxOutline, connector;

    juce::Label title, tuneValue, fineValue, waveCaption, phaseCaption;
    OscOctButton octave;
    VxModulatableKnob tune { 2 }, fine { 2 }, pulseWidth { 2 };
    MappableButton power;
    FxKnob phase;
    TwoOscWavePanel wave;

    // Empty until attachParameters() finds the matching parameter.
    std::unique_ptr<VxButtonAttachment> powerAttachment;
    std::unique_ptr<VxSliderAttachment> phaseAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoOscUnitPanel)
};
