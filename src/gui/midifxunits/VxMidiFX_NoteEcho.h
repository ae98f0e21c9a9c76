/*
 * Declares the note echo panel with its controls, their looks and the attachments that bind them
 * to parameters. Two delay knobs exist side by side, each with its own parameter, so switching
 * between them does not overwrite the hidden one's value.
 */
#pragma once

#include "engine/midifx/models/MidiFxNoteEchoData.h"
#include "gui/laf/VxCLAF_MinMaxNumbBoxSlider.h"
#include "gui/laf/VxCLAF_SyncButton.h"
#include "gui/midifxunits/NoteEcho_StepCtrlPanel.h"
#include "gui/midifxunits/VxMidiFX_UnitPanel.h"
#include "gui/toolkit/FxKnob.h"

// Unit panel of the note echo: the step area above Delay (synced or free),
// Offset, Repeat and Pitch.
class VxMidiFX_NoteEcho : public VxMidiFX_UnitPanel
{
public:
    explicit VxMidiFX_NoteEcho (MidiFxNoteEchoData* model);
    ~VxMidiFX_NoteEcho() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void resized() override;
    void paint (juce::Graphics& g) override;
    void applyColourTheme() override;

    void initialiseUnit() override;
    void loadUnitState (const juce::ValueTree& state) override;
    void setUnitEnabled (bool on) override;

    // The Delay knob that Sync selects.
    void showSelectedDelay();

    // Both looks are declared ahead of the controls that use them. Members are destroyed in
    // reverse order, so the looks outlive those controls.
    juce::SharedResourcePointer<VxCLAF_MinMaxNumbBoxSlider> knobLook;
    juce::SharedResourcePointer<VxCLAF_SyncButton> syncLook;
    NoteEcho_StepCtrlPanel steps;
    juce::Label delayLabel;
    FxKnob syncedDelayKnob, freeDelayKnob;
    MappableButton syncButton;
    juce::Label offsetLabel;
    FxKnob offsetKnob;
    juce::Label repeatLabel;
    FxKnob repeatKnob;
    juce::Label pitchLabel;
    FxKnob pitchKnob;
    // Declared after the knobs, so even default destruction would release the attachments before
    // their sliders.
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> syncAttachment;
    // Written by resized and read by paint; valid only while the panel is not minimised.
    juce::Rectangle<double> boxRect;

private:
    // This overload would hide the base class functions of the same name, so the using declaration
    // below brings them back into scope.
    void setupKnob (FxKnob& knob, const juce::String& name, const juce::String& tooltip);
    using VxGuiBase::setupKnob;
    void updateStepCount();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiFX_NoteEcho)
};
