#include "gui/fxrack/VxRackFx_RevDelayPanel.h"

VxRackFx_RevDelayPanel::VxRackFx_RevDelayPanel (FxDataModelBase* model)
    : VxRackFx_DelayPanel (model, "Reverse Delay", "fx_revdelay_", 1.02667)
{
    buildDelayControls();
    registerDelayBoxes();
}
