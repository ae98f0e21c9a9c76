/*
 * Sets the envelope shaper's start values and binds its ids.
 */
#include "engine/fx/models/FxEnvShaperData.h"

FxEnvShaperData::FxEnvShaperData()
{
    // In Group order: Attack and Sustain 0.5, Mix 1.0.
    setGroupValues (mod, { 0.5f, 0.5f, 1.0f });
}

void FxEnvShaperData::initialise()
{
    bindFields (stateType, {
        ModelField::onOff ("fx_envshaper_onoff"),
        groupField ("fx_envshaper_atk", mod, Attack),
        groupField ("fx_envshaper_sus", mod, Sustain),
        groupField ("fx_envshaper_mix", mod, Mix)
    });
}
