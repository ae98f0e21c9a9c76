/*
 * Sets up the two mode choices of ArpChoiceButton, each with its tooltip.
 */
#include "gui/arp/ArpModeButton.h"

ArpModeButton::ArpModeButton (int unit) : ArpChoiceButton (2, unit)
{
    setUpChoices ("ArpMode", { "Mode1", "Mode2" }, look.get(), false);
    buttons[0]->setTooltip ("Arp mode1");
    buttons[1]->setTooltip ("Arp mode2");
}
