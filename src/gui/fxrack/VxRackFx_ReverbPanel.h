/*
 * Declares the reverb panel, which adds a decay slider and its modulation pair to what the base
 * unit panel manages. The overrides exist mainly to carry that pair through the same life cycle as
 * the registered boxes. The text functions are static and need no panel.
 */
#pragma once

#include "gui/fxrack/VxRackFx_UnitPanel.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_RvrbDecSlider.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/VxPairOfModKnobs.h"

// The plate reverb unit: a decay slider with its caption and modulation
// slots above two rows of four number boxes.
class VxRackFx_ReverbPanel : public VxRackFx_UnitPanel
{
public:
    explicit VxRackFx_ReverbPanel (FxDataModelBase* model);
    ~VxRackFx_ReverbPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state) override;
    void layoutBody() override;
    void applyColourTheme() override;
    void initialiseUnit() override;
    void loadUnitState (const juce::ValueTree& state) override;
    void setUnitEnabled (bool on) override;

    // floor(100 v), no unit.
    static juce::String hundredthsToText (double v);
    // Like the other value texts, it takes the control's raw value and does the scaling itself.
    static juce::String preDelayToText (double v);
    static juce::String modRateToText (double v);
    static juce::String gainToText (double v);
    static juce::String highPassToText (double v);
    static juce::String lowPassToText (double v);
    // Caption text colour of a theme.
    static juce::Colour captionColourFor (int theme);

    VxModulatableNumbBox2 preDelayBox { "PreDelay", true, 0.25f }, dampBox { "HiDamp", true, 0.25f },
        gainBox { "Gain", true, 0.25f }, highPassBox { "HP", true, 0.25f }, lowPassBox { "LP", true, 0.25f },
        mixBox { "D/W", true, 0.25f }, rateBox { "ModRate", true, 0.25f }, depthBox { "ModDep", true, 0.25f };
    FxKnob decaySlider;
    juce::Label caption;
    // Modulation slots for decaySlider, kept in step with it by this class.
    VxPairOfModKnobs decayPair;

private:
    // Not static, since it reads the panel's theme colours.
    juce::Colour pairOutlineFor (int theme) const;

    // Declared after the controls that use them, so they are destroyed first; the destructor
    // detaches the caption beforehand.
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_RvrbDecSlider> sliderLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_ReverbPanel)
};
