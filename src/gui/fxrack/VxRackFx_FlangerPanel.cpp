/*
 * Supplies the modulation-effect base class with a table of six controls and the text functions
 * for rate, depth and offset, which treat a non-finite value as 0.
 */
#include "gui/fxrack/VxRackFx_FlangerPanel.h"

#include <cmath>

#include "gui/fxrack/VxRackFx_PanelHelpers.h"

VxRackFx_FlangerPanel::VxRackFx_FlangerPanel (FxDataModelBase* modelIn)
    : VxRackFx_ModFxPanel (modelIn, "Flanger", "FLANGER", "fx_flanger_", 1.02667,
                           { { "Mod Rate", "rate", "Sets the modulation frequency", rateToText, 0.41f, false },
                             { "Mod Depth", "depth", "Sets the modulation depth", depthToText, 0.8f, false },
                             { "Mod Offset", "delay", "Sets the modulation offset", offsetToText, 0.25f, false },
                             { "FB", "fb", "Sets the feedback level", VxRackFx_PanelHelpers::signedAmountToText, 0.6f, true },
                             { "Stereo", "stereo", "Sets the stereo spread", VxRackFx_PanelHelpers::percentToText, 0.0f, false },
                             { "Mix", "mix", "Sets the mix level", VxRackFx_PanelHelpers::percentToText, 0.7f, false } },
                           { 0.029f, 0.67f, 0.05f, 3, true, 0 }, 4)
{
}

void VxRackFx_FlangerPanel::visibilityChanged()
{
    if (isVisible())
        restartReadout (100);
}

juce::String VxRackFx_FlangerPanel::rateToText (double x)
{
    x = std::isfinite (x) ? x : 0.0;
    // x = 0 gives 0.05 Hz, x = 0.5 about 1.67 Hz and x = 1 gives 20 Hz, so low rates take up much
    // of the knob's travel.
    return frequencyText (0.05 + 19.95 * (std::pow (128.0, x) - 1.0) / 127.0);
}

juce::String VxRackFx_FlangerPanel::depthToText (double x)
{
    // Runs from 10 % at x = 0 to 100 % at x = 1; 0.5 reads 55 %.
    return juce::String ((int) std::floor (90.0 * (std::isfinite (x) ? x : 0.0) + 10.0)) + " %";
}

juce::String VxRackFx_FlangerPanel::offsetToText (double x)
{
    // Spans 1 to 5 ms, cut to hundredths; 0.25 reads 2 ms.
    return juce::String (std::floor (400.0 * (std::isfinite (x) ? x : 0.0) + 100.0) / 100.0) + " ms";
}
