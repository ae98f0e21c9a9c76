/*
 * Sets the noise gate's start values and binds its ids; the meter queue comes from the
 * FxGainMeterData base.
 */
#include "engine/fx/models/FxGateData.h"

FxGateData::FxGateData()
{
    // In Group order, so Threshold starts at 0.8728 and Release at 0.15.
    setGroupValues (mod, { 0.8728f, 0.552f, 0.552f, 0.3f, 0.1f, 0.15f });
}

void FxGateData::initialise()
{
    bindFields (stateType, {
        ModelField::onOff ("fx_ngate_onoff"),
        groupField ("fx_ngate_thresh", mod, Threshold),
        groupField ("fx_ngate_ratio", mod, Ratio),
        groupField ("fx_ngate_range", mod, Range),
        groupField ("fx_ngate_atk", mod, Attack),
        groupField ("fx_ngate_hold", mod, Hold),
        groupField ("fx_ngate_rel", mod, Release)
    });
}
