/*
 * Sets up the two-button form on palette role 44, then replaces the base's font size of 0.95 with
 * 0.78.
 */
#include "gui/fxrack/OdDistModeButton.h"

#include "gui/laf/VxStyleProperties.h"

OdDistModeButton::OdDistModeButton()
    : ModeSelectorButtons ({ "OD", "Dist" }, "Changes overdrive/distortion mode", 0.43f, 0.5f, 2, 44)
{
    for (int i = 0; i < numButtons; ++i)
        VxStyleProperties::writeNumber (buttons[i], "fontsize", 0.78);
}
