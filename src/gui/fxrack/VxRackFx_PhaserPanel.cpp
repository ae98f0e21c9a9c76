/*
 * Describes the phaser's six controls in a table for the shared modulation-effect panel and
 * supplies three of their value texts. The base constructor receives the table, and the read-out
 * is restarted once that has finished. Rate and centre use an exponential scale, so equal knob
 * steps multiply the frequency by equal factors.
 */
#include "gui/fxrack/VxRackFx_PhaserPanel.h"

#include <cmath>

#include "gui/fxrack/VxRackFx_PanelHelpers.h"

VxRackFx_PhaserPanel::VxRackFx_PhaserPanel (FxDataModelBase* modelIn)
    : VxRackFx_ModFxPanel (modelIn, "Phaser", "PHASER", "fx_phaser_", 1.02667,
                           { { "Rate", "rate", "Sets the modulation frequency", rateToText, 0.45f, false },
                             { "Center", "center", "Sets the center frequency of the phaser", centreToText, 0.5f, false },
                             { "ModDep", "depth", "Sets the modulation depth", VxRackFx_PanelHelpers::percentToText, 1.0f, false },
                             { "Feedback", "fb", "Sets the feedback level", amountToText, 0.5f, false },
                             { "Stereo", "wid", "Sets the stereo spread", VxRackFx_PanelHelpers::percentToText, 0.0f, false },
                             { "Mix", "mix", "Sets the mix level", VxRackFx_PanelHelpers::percentToText, 1.0f, false } },
                           { 0.023f, 0.665f, 0.05f, 3, true, 100 }, 4)
{
    restartReadout (40);
}

// Interpolates between the logarithms of 0.051 and 20: 0 gives 0.051, 1 gives 20 and 0.5 their
// geometric mean, about 1.01.
juce::String VxRackFx_PhaserPanel::rateToText (double x)
{
    x = std::isfinite (x) ? x : 0.0;
    return frequencyText (std::exp (std::log (0.051) + x * (std::log (20.0) - std::log (0.051))));
}

// Same scale from 80 to 6501; the middle position 0.5 gives about 721.
juce::String VxRackFx_PhaserPanel::centreToText (double x)
{
    x = std::isfinite (x) ? x : 0.0;
    return frequencyText (std::exp (std::log (80.0) + x * (std::log (6501.0) - std::log (80.0))));
}

juce::String VxRackFx_PhaserPanel::amountToText (double x)
{
    return juce::String (VxRackFx_PanelHelpers::roundHalfEven (100.0 * (std::isfinite (x) ? x : 0.0)));
}
