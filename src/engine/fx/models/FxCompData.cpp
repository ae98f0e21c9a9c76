/*
 * Sets the compressor's six starting positions and binds them to ids, followed by the make-up and
 * side-chain switches, which are plain toggles without a modulation group.
 */
#include "engine/fx/models/FxCompData.h"

FxCompData::FxCompData()
{
    setGroupValues (mod, { 0.8728f, 0.552f, 0.15f, 0.43f, 0.5f, 1.0f });
}

void FxCompData::initialise()
{
    bindFields (stateType, {
        ModelField::onOff ("fx_comp_onoff"),
        groupField ("fx_comp_thresh", mod, Threshold),
        groupField ("fx_comp_ratio", mod, Ratio),
        groupField ("fx_comp_atk", mod, Attack),
        groupField ("fx_comp_rel", mod, Release),
        groupField ("fx_comp_gain", mod, Gain),
        groupField ("fx_comp_dw", mod, DryWet),
        ModelField::toggle ("fx_comp_makeup", makeup),
        ModelField::toggle ("fx_comp_sc", sideChain)
    });
}
