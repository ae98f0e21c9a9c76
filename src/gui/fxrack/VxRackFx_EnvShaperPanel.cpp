/*
 * Describes the unit to the column base class as a table of three controls, with label, id suffix,
 * tooltip, text function and a number for each, and adds no behaviour of its own.
 */
#include "gui/fxrack/VxRackFx_EnvShaperPanel.h"

#include "gui/fxrack/VxRackFx_PanelHelpers.h"

VxRackFx_EnvShaperPanel::VxRackFx_EnvShaperPanel (FxDataModelBase* modelIn)
    : VxRackFx_ColumnPanel (modelIn, "Env Shaper", "fx_envshaper_",
                            { { "Attack", "atk", "(De)Emphasizes the attack of transients", signedHundredToText, 0.5f },
                              { "Sustain", "sus", "Increases/Decreases the sustain portion of the incoming signal",
                                signedHundredToText, 0.5f },
                              { "Dry/Wet", "mix", "Controls the dry/wet balance", VxRackFx_PanelHelpers::dryWetToText, 1.0f } })
{
}
