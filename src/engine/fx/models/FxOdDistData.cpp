/*
 * Sets the overdrive unit's start values and binds its ids to the `mod` slots and the mode.
 */
#include "engine/fx/models/FxOdDistData.h"

FxOdDistData::FxOdDistData()
{
    // In Group order: both filters start at 0.5, Mix at 1.0, Drive and Output at 0.
    setGroupValues (mod, { 0.0f, 0.5f, 0.5f, 0.0f, 1.0f });
}

void FxOdDistData::initialise()
{
    bindFields (stateType, {
        ModelField::onOff ("fx_oddist_onoff"),
        groupField ("fx_oddist_drive", mod, Drive),
        groupField ("fx_oddist_prefilt", mod, PreFilter),
        groupField ("fx_oddist_postfilt", mod, PostFilter),
        groupField ("fx_oddist_out", mod, Output),
        groupField ("fx_oddist_mix", mod, Mix),
        ModelField::choice ("fx_oddist_mode", mode)
    });
}
