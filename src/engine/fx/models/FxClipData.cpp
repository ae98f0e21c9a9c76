/*
 * Starts the clipper with threshold and dry/wet at 1 and output at 0, then binds these and the
 * mode choice to ids.
 */
#include "engine/fx/models/FxClipData.h"

FxClipData::FxClipData()
{
    setGroupValues (mod, { 1.0f, 0.0f, 1.0f });
}

void FxClipData::initialise()
{
    bindFields (stateType, {
        ModelField::onOff ("fx_clip_onoff"),
        groupField ("fx_clip_thresh", mod, Threshold),
        groupField ("fx_clip_out", mod, Output),
        groupField ("fx_clip_dw", mod, DryWet),
        ModelField::choice ("fx_clip_mode", mode)
    });
}
