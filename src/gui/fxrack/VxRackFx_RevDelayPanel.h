#pragma once

#include "gui/fxrack/VxRackFx_DelayPanel.h"

// The reverse delay's panel: the delay panel under its own title and ids.
class VxRackFx_RevDelayPanel : public VxRackFx_DelayPanel
{
public:
    explicit VxRackFx_RevDelayPanel (FxDataModelBase* model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_RevDelayPanel)
};
