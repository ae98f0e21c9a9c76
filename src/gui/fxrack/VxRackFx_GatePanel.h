/*
 * Declares the gate's unit panel, whose number boxes and display are direct members, so layout,
 * theme and enabled changes reach them without any lookup.
 */
#pragma once

#include "gui/fxrack/GateDispPanel.h"
#include "gui/fxrack/VxRackFx_UnitPanel.h"

class FxGateData;

// The gate: threshold and ratio at the left, the display with attack and
// release under it.
class VxRackFx_GatePanel : public VxRackFx_UnitPanel
{
public:
    explicit VxRackFx_GatePanel (FxGateData* model);

    void attachParameters (juce::AudioProcessorValueTreeState& state) override;
    void layoutBody() override;
    void applyColourTheme() override;
    void setUnitEnabled (bool on) override;

    static juce::String thresholdToText (double x);
    static juce::String ratioToText (double x);

    VxModulatableNumbBox2 thresholdBox { "Threshold", true, 0.25f }, ratioBox { "Ratio", true, 0.25f },
        attackBox { "Attack", false, 0.23f }, releaseBox { "Release", false, 0.23f };
    // Receives the panel in the constructor's initialiser list, when the four boxes above already
    // exist but have not yet been styled or registered.
    GateDispPanel display;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_GatePanel)
};
