/*
 * Declares a panel that keeps its state in its child controls: the handlers read knob, button and
 * waveform values straight from them instead of holding copies. The order of the members matters,
 * since they are destroyed in reverse.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_NumbBox.h"
#include "gui/laf/VxCLAF_OnOffButton.h"
#include "gui/osc/ModOscWaveButton.h"
#include "gui/osc/WaveGraphComp.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/OscOctButton.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxModulatableKnob.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"
#include "params/ParameterIds.h"

// One oscillator of the Mod OSC mode: power, title, phase, second waveform,
// its graph, octave, pitch labels and the Tune, Fine, PW and Edge knobs.
class ModOscUnitPanel : public VxGuiBase
{
public:
    ModOscUnitPanel (OscData* data, int oscillatorIndex);
    ~ModOscUnitPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void applyPowerState();
    void updatePitchLabel (int which);
    void secondWaveChanged();
    void resetToDefaults();

    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;
    void rebuildBackground();

    // index counts from 0 and parameter ids from 1, so index 0 asks for oscillator 1.
    juce::String id (const char* suffix) const { return ParameterIds::oscillator (index + 1, suffix); }

    // The shared looks are declared ahead of the controls that use them, so they are released
    // after those controls.
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_NumbBox> numbLook;
    juce::SharedResourcePointer<VxCLAF_OnOffButton> onOffLook;
    // Written by resized and read by rebuildBackground, in this panel's coordinates.
    juce::Rectangle<float> body;
    const int index;
    juce::Label caption;
    ModOscWaveButton secondWave;
    WaveGraphComp graph;
    OscOctButton octave;
    VxModulatableKnob tune { 2 }, fine { 2 }, edge { 2 }, pulseWidth { 2 };
    MappableButton power;
    juce::Label tuneLabel, fineLabel, phaseLabel;
    FxKnob phase;
    // Children of background but owned here, hence the destructor detaches them.
    juce::DrawablePath bodyFill, bodyOutline;
    juce::DrawableComposite background;
    // Declared after the controls they bind, so they are destroyed before them.
    std::unique_ptr<VxButtonAttachment> powerAttachment;
    std::unique_ptr<VxSliderAttachment> phaseAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModOscUnitPanel)
};
