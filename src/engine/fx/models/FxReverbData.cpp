/*
 * Sets the plate reverb's start values and binds its ids to the nine `mod` slots and the mix curve
 * switch.
 */
#include "engine/fx/models/FxReverbData.h"

FxReverbData::FxReverbData()
{
    // In Group order: Gain and HighPass start at 0, LowPass at 1.0 and Depth at 0.1.
    setGroupValues (mod, { 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 1.0f, 0.5f, 0.5f, 0.1f });
}

void FxReverbData::initialise()
{
    bindFields (stateType, {
        ModelField::onOff ("fx_reverb_onoff"),
        groupField ("fx_reverb_pre", mod, PreDelay),
        groupField ("fx_reverb_dec", mod, Decay),
        groupField ("fx_reverb_damp", mod, Damping),
        groupField ("fx_reverb_gain", mod, Gain),
        groupField ("fx_reverb_hp", mod, HighPass),
        groupField ("fx_reverb_lp", mod, LowPass),
        groupField ("fx_reverb_mix", mod, Mix),
        groupField ("fx_reverb_rate", mod, Rate),
        groupField ("fx_reverb_dep", mod, Depth),
        ModelField::toggle ("fx_reverb_mix_exp", mixCurve).notSaved()
    });
}
