#pragma once

#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxCLAF_NumbBox.h"
#include "gui/laf/VxCLAF_RackFxNumbBox.h"

// Looks of the button, knob and number-box family that the toolkit's
// compound controls hold. Each name stands for its own look class; until
// that class is part of the build the control holds the shared base look
// under the name, so every owner already names the look it wants.
using VxRackFxNumbBoxLook = VxCLAF_RackFxNumbBox;
using VxNumbBoxLook = VxCLAF_NumbBox;
using VxFtypeButtonLook = VxCLAF_Base;     // VxCLAF_FtypeButton
