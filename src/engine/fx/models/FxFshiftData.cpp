/*
 * Sets the frequency shifter's start values and binds its ids to the `mod` slots.
 */
#include "engine/fx/models/FxFshiftData.h"

FxFshiftData::FxFshiftData()
{
    // Only DryWet, the last group, starts at 1.0.
    setGroupValues (mod, { 0.0f, 0.0f, 0.0f, 1.0f });
}

void FxFshiftData::initialise()
{
    bindFields (stateType, {
        ModelField::onOff ("fx_freqshift_onoff"),
        groupField ("fx_freqshift_freq", mod, Shift),
        groupField ("fx_freqshift_nsb", mod, Sideband),
        groupField ("fx_freqshift_gain", mod, Gain),
        groupField ("fx_freqshift_dw", mod, DryWet)
    });
}
