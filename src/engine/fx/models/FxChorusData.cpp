/*
 * Gives the chorus its starting values in Group order and binds them to ids; the "fb" id drives
 * the Cross group.
 */
#include "engine/fx/models/FxChorusData.h"

FxChorusData::FxChorusData()
{
    setGroupValues (mod, { 0.1f, 1.0f, 0.0f, 0.5f });
}

void FxChorusData::initialise()
{
    bindFields (stateType, {
        ModelField::onOff ("fx_chorus_onoff"),
        groupField ("fx_chorus_rate", mod, Rate),
        groupField ("fx_chorus_depth", mod, Depth),
        groupField ("fx_chorus_fb", mod, Cross),
        groupField ("fx_chorus_mix", mod, Mix)
    });
}
