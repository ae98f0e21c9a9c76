/*
 * Extends the common unit panel with a mode selector that is not a number box. The overrides for
 * attaching, theming, resetting, loading and enabling therefore each call the base and then or
 * first treat the selector separately.
 */
#pragma once

#include "gui/fxrack/OdDistModeButton.h"
#include "gui/fxrack/VxRackFx_UnitPanel.h"

// The overdrive/distortion unit: drive, pre and post filters, output gain
// and dry/wet beside the OD/Dist selector.
class VxRackFx_OdDistPanel : public VxRackFx_UnitPanel
{
public:
    explicit VxRackFx_OdDistPanel (FxDataModelBase* model);

    void attachParameters (juce::AudioProcessorValueTreeState& state) override;
    void layoutBody() override;
    void applyColourTheme() override;
    void initialiseUnit() override;
    void loadUnitState (const juce::ValueTree& state) override;
    void setUnitEnabled (bool on) override;

    // Static, so that the constructor can hand them to registerNumbBox without binding a panel.
    static juce::String driveToText (double x);
    static juce::String filterToText (double x);
    static juce::String outGainToText (double x);

    OdDistModeButton modeSelector;
    VxModulatableNumbBox2 driveBox { "Drive", true, 0.25f }, preFilterBox { "Pre Filter", true, 0.25f },
        postFilterBox { "Post Filter", true, 0.25f }, outGainBox { "Out Gain", true, 0.25f },
        dryWetBox { "Dry/Wet", true, 0.25f };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_OdDistPanel)
};
