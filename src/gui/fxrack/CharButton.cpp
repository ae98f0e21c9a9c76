/*
 * Configures the shared mode buttons with the labels 1, 2 and 3.
 */
#include "gui/fxrack/CharButton.h"

CharButton::CharButton() : ModeSelectorButtons ({ "1", "2", "3" }, "Selects the vowel character", 0.30f, 0.35f)
{
}
