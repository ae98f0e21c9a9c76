#pragma once

#include "gui/fxrack/VxRackFx_ColumnPanel.h"

// The envelope shaper unit's panel: attack, sustain and dry/wet.
class VxRackFx_EnvShaperPanel : public VxRackFx_ColumnPanel
{
public:
    explicit VxRackFx_EnvShaperPanel (FxDataModelBase* model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_EnvShaperPanel)
};
