/*
 * Sets up four octave choices in ArpChoiceButton, all sharing one tooltip.
 */
#include "gui/arp/ArpOctRangeButton.h"

ArpOctRangeButton::ArpOctRangeButton (int unit) : ArpChoiceButton (4, unit)
{
    setUpChoices ("OctRange", { "1", "2", "3", "4" }, look.get(), false);
    for (auto* b : buttons)
        b->setTooltip ("Selects the octave range");
}
