/*
 * Adapts the modulation-effect panel to a flanger by adding text functions for three controls and
 * restarting the read-out when the panel becomes visible.
 */
#pragma once

#include "gui/fxrack/VxRackFx_ModFxPanel.h"

// The flanger unit's panel.
class VxRackFx_FlangerPanel : public VxRackFx_ModFxPanel
{
public:
    explicit VxRackFx_FlangerPanel (FxDataModelBase* model);

    void visibilityChanged() override;

    static juce::String rateToText (double x);
    static juce::String depthToText (double x);
    static juce::String offsetToText (double x);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_FlangerPanel)
};
