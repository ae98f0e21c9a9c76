/*
 * Declares a ModFx panel that adds only its rate formatter; its controls are described to the base
 * class at construction.
 */
#pragma once

#include "gui/fxrack/VxRackFx_ModFxPanel.h"

// The chorus unit's panel.
class VxRackFx_ChorusPanel : public VxRackFx_ModFxPanel
{
public:
    explicit VxRackFx_ChorusPanel (FxDataModelBase* model);

    static juce::String rateToText (double x);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_ChorusPanel)
};
