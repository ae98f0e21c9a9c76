#pragma once

#include "gui/fxrack/TrePanWaveDispPanel.h"
#include "gui/fxrack/VxRackFx_UnitPanel.h"
#include "gui/toolkit/StereoMeter.h"

class FxTrePanData;

// The tremolo/pan unit: the wave display above the waveform and sync
// selectors and the rate, phase, depth, shape and start boxes.
class VxRackFx_TrePanPanel : public VxRackFx_UnitPanel
{
public:
    explicit VxRackFx_TrePanPanel (FxTrePanData* model);
    ~VxRackFx_TrePanPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state) override;
    void layoutBody() override;
    void timerCallback (int timerId) override;
    void applyColourTheme() override;
    void loadUnitState (const juce::ValueTree& state) override;
    void setUnitEnabled (bool on) override;

    // x the Rate value; syncIndex the sync item index (-1: none).
    static juce::String rateToText (double x, int syncIndex);

    VxModulatableNumbBox2 rateBox { "Rate", true, 0.25f }, phaseBox { "Phase", true, 0.25f },
        depthBox { "ModDep", true, 0.25f }, shapeBox { "Shape", true, 0.25f }, startBox { "StartPos", true, 0.25f };
    VxComboBox waveBox, syncBox;
    TrePanWaveDispPanel display;
    StereoMeter meter;

private:
    void setupComboBox (VxComboBox& combo);

    FxTrePanData* trePan;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_TrePanPanel)
};
