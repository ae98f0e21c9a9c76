/*
 * Declares a panel that owns its six rows by value, so they live exactly as long as it does;
 * attachParameters is a separate step after construction because the constructor receives only the
 * model, not the parameter state.
 */
#pragma once

#include "engine/midifx/models/MidiFxHarmonizerData.h"
#include "gui/midifxunits/HarmCtrlUnit2.h"
#include "gui/midifxunits/VxMidiFX_UnitPanel.h"

// Unit panel of the harmonizer: six rows, one per added voice.
class VxMidiFX_Harmonizer : public VxMidiFX_UnitPanel
{
public:
    explicit VxMidiFX_Harmonizer (MidiFxHarmonizerData* model);
    ~VxMidiFX_Harmonizer() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void resized() override;
    void applyColourTheme() override;

    void initialiseUnit() override;
    void loadUnitState (const juce::ValueTree& state) override;
    void setUnitEnabled (bool on) override;

    HarmCtrlUnit2 rows[6];

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiFX_Harmonizer)
};
