/*
 * Extends the shared delay table with the ping-pong and mix-curve switches.
 */
#include "engine/fx/models/FxDelayData.h"

FxDelayData::FxDelayData() : FxDelayFamilyData ("fx_delay_")
{
    setSharedDefaults (mod);
}

void FxDelayData::initialise()
{
    // The on/off row must stay first in sharedFields, because front() attaches the reset flag to
    // it.
    auto rows = sharedFields (mod);
    // Switching the delay on or off also restarts it.
    rows.front().onOffRaise = &needsReset;
    rows.insert (rows.end(), {
        ModelField::toggle ("fx_delay_ppong", pingPong).savedFirst(),
        ModelField::toggle ("fx_delay_mix_exp", mixCurve).notSaved()
    });
    bindFields (stateType, std::move (rows));
}
