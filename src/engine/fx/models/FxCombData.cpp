/*
 * Starts the six comb parameters at their middle position, 0.5, and binds each to its id through
 * the Group index, so the rows need not follow enum order.
 */
#include "engine/fx/models/FxCombData.h"

FxCombData::FxCombData()
{
    setGroupValues (mod, { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f });
}

void FxCombData::initialise()
{
    bindFields (stateType, {
        ModelField::onOff ("fx_comb_onoff"),
        groupField ("fx_comb_rate", mod, Rate),
        groupField ("fx_comb_depth", mod, Depth),
        groupField ("fx_comb_stereo", mod, Stereo),
        groupField ("fx_comb_mix", mod, Mix),
        groupField ("fx_comb_delay", mod, Delay),
        groupField ("fx_comb_fb", mod, Feedback)
    });
}
