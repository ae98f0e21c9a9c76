/*
 * Sets the starting values of the parameters and ties each one to its state id.
 */
#include "engine/fx/models/FxTrePanData.h"

FxTrePanData::FxTrePanData()
{
    // Listed in Group order, so Rate starts at 0.5 and Depth at 1.
    setGroupValues (mod, { 0.5f, 0.0f, 0.0f, 0.0f, 1.0f });
}

void FxTrePanData::initialise()
{
    bindFields (stateType, {
        ModelField::onOff ("fx_trepan_onoff"),
        groupField ("fx_trepan_rate", mod, Rate),
        groupField ("fx_trepan_ph", mod, PhaseOffset),
        groupField ("fx_trepan_strt", mod, Start),
        groupField ("fx_trepan_shape", mod, Shape),
        groupField ("fx_trepan_depth", mod, Depth),
        ModelField::choice ("fx_trepan_wave", wave),
        ModelField::choice ("fx_trepan_sync", syncMode)
    });
}
