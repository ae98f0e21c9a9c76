/*
 * Declares the phaser's variant of the modulation-effect panel, whose static text functions depend
 * on nothing but the value passed in.
 */
#pragma once

#include "gui/fxrack/VxRackFx_ModFxPanel.h"

// The phaser unit's panel.
class VxRackFx_PhaserPanel : public VxRackFx_ModFxPanel
{
public:
    explicit VxRackFx_PhaserPanel (FxDataModelBase* model);

    static juce::String rateToText (double x);
    static juce::String centreToText (double x);
    static juce::String amountToText (double x);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_PhaserPanel)
};
