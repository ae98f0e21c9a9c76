/*
 * Declares the scale panel, which owns the map editor and the controls around it. The editor is
 * built from the scale tree and the model passed to the constructor, whereas the knob and the
 * shift button get their parameters later.
 */
#pragma once

#include "engine/midifx/models/MidiFxScaleData.h"
#include "gui/laf/VxCLAF_ArrowButton.h"
#include "gui/laf/VxCLAF_RootShiftButton.h"
#include "gui/midifxunits/MapEditor.h"
#include "gui/midifxunits/VxMidiFX_UnitPanel.h"
#include "gui/toolkit/VxMidiFxKnob.h"

// Unit panel of the scaler: the map editor, the preset stepping buttons, the
// root knob and the root shift button.
class VxMidiFX_Scaler : public VxMidiFX_UnitPanel
{
public:
    VxMidiFX_Scaler (juce::ValueTree scaleTree, MidiFxScaleData* model);
    ~VxMidiFX_Scaler() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void setScaleLabel (const juce::String& text);

    void resized() override;
    void applyColourTheme() override;

    void initialiseUnit() override;
    void loadUnitState (const juce::ValueTree& state) override;
    void setUnitEnabled (bool on) override;

    // Public handlers that the control callbacks forward to; each reads the panel's current state,
    // so it can also be called directly.
    void onRootChanged();
    static juce::String rootValueText (double value);
    void onPresetStepClicked (int index);

    // Shared looks come before the buttons that use them and are therefore destroyed after them.
    juce::SharedResourcePointer<VxCLAF_RootShiftButton> rootShiftLook;
    juce::SharedResourcePointer<VxCLAF_ArrowButton> arrowLook;
    MapEditor mapEditor;
    VxMidiFxKnob rootKnob;
    MappableButton rootShiftButton;
    // Index 0 is the "<" button and index 1 the ">" button; onPresetStepClicked relies on this
    // order.
    juce::TextButton stepButtons[2];
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> rootShiftAttachment;

private:
    void setupRootShiftButton();
    void setupPresetStepButton (int index, const juce::String& text);
    void applyButtonColours();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiFX_Scaler)
};
