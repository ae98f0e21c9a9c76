/*
 * Passes the base the texts, tooltip and proportions for three buttons, each 29% high.
 */
#include "gui/fxrack/LofiButton.h"

LofiButton::LofiButton() : ModeSelectorButtons ({ "1", "2", "3" }, "Selects the mode of the bit crusher", 0.29f, 0.35f)
{
}
