/*
 * Configures the shared mode buttons with the labels LP, BP and HP.
 */
#include "gui/fxrack/FtypeButton.h"

FtypeButton::FtypeButton() : ModeSelectorButtons ({ "LP", "BP", "HP" }, "Selects the filter type", 0.31f, 0.30f)
{
}
