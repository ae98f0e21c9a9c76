/*
 * Declares the panel that puts a response display, five number boxes and a filter-type selector on
 * the shared rack unit base, and overrides the base's binding, layout, theme, initialise, restore
 * and enable steps.
 */
#pragma once

#include "gui/fxrack/FtypeButton.h"
#include "gui/fxrack/SvfDispPanel.h"
#include "gui/fxrack/VxRackFx_UnitPanel.h"

class FxSvfData;

// The state-variable filter unit: envelope follower boxes on the left, the
// response display, the filter-type selector and cutoff and resonance.
class VxRackFx_SvfPanel : public VxRackFx_UnitPanel
{
public:
    explicit VxRackFx_SvfPanel (FxSvfData* model);

    void attachParameters (juce::AudioProcessorValueTreeState& state) override;
    void layoutBody() override;
    void applyColourTheme() override;
    void initialiseUnit() override;
    void loadUnitState (const juce::ValueTree& state) override;
    void setUnitEnabled (bool on) override;

    // These take one double and return a string, the TextFunction shape that registerNumbBox
    // expects; being static, they can be passed on without tying the callback to a panel.
    static juce::String signedPercentToText (double x);
    static juce::String cutoffToText (double x);
    static juce::String plainToText (double x);
    static juce::String attackToText (double x);
    static juce::String releaseToText (double x);

    SvfDispPanel display;
    VxModulatableNumbBox2 envDepthBox { "Envf Dep", true, 0.25f }, cutoffBox { "Cutoff", false, 0.255f },
        attackBox { "Attack", true, 0.25f }, releaseBox { "Release", true, 0.25f }, resoBox { "Reso", false, 0.255f };
    FtypeButton typeSelector;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_SvfPanel)
};
