/*
 * Binds the octave unit's switch and its octave value, which raises changed.
 */
#include "engine/midifx/models/MidiFxOctData.h"

void MidiFxOctData::initialise()
{
    bindFields (stateType, {
        ModelField::onOff ("fx_oct_onoff"),
        ModelField::number ("fx_oct", octave).within (-2.0f, 2.0f, 0.0f).withSlots().raising (changed)
    });
}

