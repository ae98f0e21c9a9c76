/*
 * Builds the reverse delay's controls first, then registers their boxes, using inherited steps.
 */
#include "gui/fxrack/VxRackFx_RevDelayPanel.h"

VxRackFx_RevDelayPanel::VxRackFx_RevDelayPanel (FxDataModelBase* modelIn)
    : VxRackFx_DelayPanel (modelIn, "Reverse Delay", "fx_revdelay_", 1.02667)
{
    buildDelayControls();
    registerDelayBoxes();
}
