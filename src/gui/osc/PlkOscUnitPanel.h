/*
 * Holds the controls for one numbered oscillator unit together with the objects that draw them and
 * bind them to parameters. The index passed to the constructor is const, so the ids built by oscId
 * and plkId name the same unit for the panel's whole life. Members are declared as looks, then
 * controls, then attachments. C++ destroys them in reverse, so attachments go while their controls
 * still exist and controls go before the looks they may use.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_DecSlider.h"
#include "gui/laf/VxCLAF_Knob2_flat.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_NumbBox.h"
#include "gui/laf/VxCLAF_OnOffButton.h"
#include "gui/laf/VxCLAF_PathIndivButton.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/OscOctButton.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxModulatableKnob.h"
#include "gui/toolkit/VxPairOfModKnobs.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"
#include "params/ParameterIds.h"

// One plucked-string oscillator: power, AMP Env, velocity, the string knobs,
// decay with its modulation slots, octave, pitch readouts, Tune and Fine.
class PlkOscUnitPanel : public VxGuiBase
{
public:
    explicit PlkOscUnitPanel (int unitIndex);
    ~PlkOscUnitPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void updateValueLabel (int which);
    void updateEnabledState();
    void updateEnvDependentControls();

    void resized() override;
    void applyColourTheme() override;
    // Deliberately empty, so a popup switch sent through the base class changes nothing here.
    void setValuePopupEnabled (bool) override {}
    void rebuildBackground();

    // The index counts from zero but the ids count from one, so the panel with index 0 asks for
    // unit 1.
    juce::String oscId (const char* suffix) const { return ParameterIds::oscillator (index + 1, suffix); }
    juce::String plkId (const char* suffix) const { return ParameterIds::pluck (index + 1, suffix); }

    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_OnOffButton> onOffLook;
    juce::SharedResourcePointer<VxCLAF_NumbBox> numbLook;
    juce::SharedResourcePointer<VxCLAF_PathIndivButton> toggleLook;
    juce::SharedResourcePointer<VxCLAF_Knob2_flat> flatKnobLook;
    juce::SharedResourcePointer<VxCLAF_DecSlider> decayLook;
    const int index;

    juce::Label title;
    MappableButton power;
    VxModulatableKnob tune { 2 }, fine { 2 };
    OscOctButton octave;
    juce::Label tuneReadout, fineReadout;
    MappableButton ampEnv;
    VxModulatableKnob treble { 2 }, position { 2 }, body { 2 };
    juce::Slider decay;
    VxPairOfModKnobs decayModulation;
    juce::Label decayLabel, velLabel;
    FxKnob velocity;
    juce::DrawablePath boxFill, boxOutline, lowerBoxes;
    // A DrawableComposite deletes the children it still holds when it is destroyed. Paths that are
    // members here must therefore be removed from it first.
    juce::DrawableComposite background;
    juce::Rectangle<float> box, middleBox, leftBox, rightBox;

    std::unique_ptr<VxButtonAttachment> powerAttachment, ampEnvAttachment;
    std::unique_ptr<VxSliderAttachment> velocityAttachment, decayAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlkOscUnitPanel)
};
