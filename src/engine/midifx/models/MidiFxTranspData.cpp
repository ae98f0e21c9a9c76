/*
 * Binds the transpose unit's switch and semitone value; fx_tp_midictrl is listed without an atomic
 * of its own.
 */
#include "engine/midifx/models/MidiFxTranspData.h"

void MidiFxTranspData::initialise()
{
    bindFields (stateType, {
        ModelField::onOff ("fx_tp_onoff"),
        ModelField::number ("fx_tp", semitones).within (-12.0f, 12.0f, 0.0f).withSlots().raising (changed),
        ModelField::listed ("fx_tp_midictrl")
    });
}

