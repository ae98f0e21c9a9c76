/*
 * Sets the flanger's start values and ties its ids to the `mod` slots and the invert flag.
 */
#include "engine/fx/models/FxFlangerData.h"

FxFlangerData::FxFlangerData()
{
    setGroupValues (mod, { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f });
}

void FxFlangerData::initialise()
{
    // The id ending in "delay" goes to the slot named Offset, and only invert asks for a save
    // format.
    bindFields (stateType, {
        ModelField::onOff ("fx_flanger_onoff"),
        groupField ("fx_flanger_rate", mod, Rate),
        groupField ("fx_flanger_depth", mod, Depth),
        groupField ("fx_flanger_stereo", mod, Stereo),
        groupField ("fx_flanger_mix", mod, Mix),
        groupField ("fx_flanger_delay", mod, Offset),
        groupField ("fx_flanger_fb", mod, Feedback),
        ModelField::toggle ("fx_flanger_inv", invert).savedAs (ModelField::Saved::asInt)
    });
}
