/*
 * Sets up a ModFx panel as a chorus by handing the base class a table of four controls, each with
 * label, parameter suffix, tooltip and text function. The only formatting done here is that of the
 * rate; the other three controls share the percent formatter.
 */
#include "gui/fxrack/VxRackFx_ChorusPanel.h"

#include <cmath>

#include "gui/fxrack/VxRackFx_DelayPanel.h"
#include "gui/fxrack/VxRackFx_PanelHelpers.h"

VxRackFx_ChorusPanel::VxRackFx_ChorusPanel (FxDataModelBase* modelIn)
    : VxRackFx_ModFxPanel (modelIn, "Chorus", "CHORUS", "fx_chorus_", 0.742222,
                           { { "Rate", "rate", "Sets the modulation frequency", rateToText, 0.1f, false },
                             { "Depth", "depth", "Sets the modulation depth", VxRackFx_PanelHelpers::percentToText, 1.0f, false },
                             { "L-R Mix", "fb", "Sets the mix level of left and right wet signals",
                               VxRackFx_PanelHelpers::percentToText, 0.0f, false },
                             { "Mix", "mix", "Sets the mix level", VxRackFx_PanelHelpers::percentToText, 0.5f, false } },
                           { 0.035f, 0.69f, 0.08f, 2, false, 100 }, -1)
{
    restartReadout (40);
}

juce::String VxRackFx_ChorusPanel::rateToText (double x)
{
    // A value that is not finite is treated as 0. The frequency is 0.31 + 2.49 c, where c is the
    // curve's result, so c = 0 gives 0.31 and c = 1 gives 2.8.
    return frequencyText (0.31 + 2.49 * VxRackFx_DelayPanel::exp20Curve (std::isfinite (x) ? x : 0.0));
}
