/*
 * Starts the three parameters at 0.5 and binds them, with the on/off switch, to their state ids.
 */
#include "engine/fx/models/FxUtilData.h"

FxUtilData::FxUtilData()
{
    setGroupValues (mod, { 0.5f, 0.5f, 0.5f });
}

void FxUtilData::initialise()
{
    bindFields (stateType, {
        ModelField::onOff ("fx_utility_onoff"),
        groupField ("fx_utility_gain", mod, Gain),
        groupField ("fx_utility_pan", mod, Pan),
        groupField ("fx_utility_wid", mod, Width)
    });
}
