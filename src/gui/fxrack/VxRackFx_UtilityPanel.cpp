/*
 * Describes the Utility panel to its column base class as three controls, each with an id suffix
 * and a function that writes its value as text.
 */
#include "gui/fxrack/VxRackFx_UtilityPanel.h"

#include <cmath>

#include "gui/fxrack/VxRackFx_PanelHelpers.h"

VxRackFx_UtilityPanel::VxRackFx_UtilityPanel (FxDataModelBase* modelIn)
    : VxRackFx_ColumnPanel (modelIn, "Utility", "fx_utility_",
                            { { "Gain", "gain", "Sets the gain level", gainToText, 0.5f },
                              { "Pan", "pan", "Controls the stereo panpositions", signedHundredToText, 0.5f },
                              { "Width", "wid", "Controls the stereo width 0 to 200%, 0% = mono", widthToText, 0.5f } })
{
}

juce::String VxRackFx_UtilityPanel::gainToText (double x)
{
    x = std::isfinite (x) ? x : 0.5;
    // Floors to tenths: 0.75 gives 60 / 10, so +6 dB, and 0..1 spans -12 to +12.
    return juce::String (x > 0.5 ? "+" : "") + juce::String (std::floor (240.0 * x - 120.0) / 10.0) + " dB";
}

juce::String VxRackFx_UtilityPanel::widthToText (double x)
{
    // 0.75 reads 150 %; a non-finite value falls back to 100 %.
    return juce::String (VxRackFx_PanelHelpers::roundHalfEven (200.0 * (std::isfinite (x) ? x : 0.5))) + " %";
}
