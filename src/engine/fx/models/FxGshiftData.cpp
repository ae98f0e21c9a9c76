/*
 * Sets the grain pitch shifter's start values and binds its ids to the `mod` slots.
 */
#include "engine/fx/models/FxGshiftData.h"

FxGshiftData::FxGshiftData()
{
    // In Group order: Grain starts at 0.5, DryWet at 1.0, the rest at 0.
    setGroupValues (mod, { 0.0f, 0.0f, 0.0f, 0.5f, 1.0f });
}

void FxGshiftData::initialise()
{
    bindFields (stateType, {
        ModelField::onOff ("fx_grainshift_onoff"),
        groupField ("fx_grainshift_tune", mod, Tune),
        groupField ("fx_grainshift_fine", mod, Fine),
        groupField ("fx_grainshift_prnd", mod, PitchRandom),
        groupField ("fx_grainshift_grain", mod, Grain),
        groupField ("fx_grainshift_dw", mod, DryWet)
    });
}
