#pragma once

#include "gui/fxrack/VxRackFx_ColumnPanel.h"

// The utility unit's panel: gain, pan and stereo width.
class VxRackFx_UtilityPanel : public VxRackFx_ColumnPanel
{
public:
    explicit VxRackFx_UtilityPanel (FxDataModelBase* model);

    static juce::String gainToText (double x);
    static juce::String widthToText (double x);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_UtilityPanel)
};
