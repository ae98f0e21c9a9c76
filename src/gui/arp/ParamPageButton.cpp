#include "gui/arp/ParamPageButton.h"

ParamPageButton::ParamPageButton (int unit) : ArpChoiceButton (5, unit)
{
    setUpChoices ("Param Page", { "Velo", "Gate", "Oct", "Prob", "Mod" }, look.get(), true);
}
