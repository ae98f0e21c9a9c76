/*
 * Adds modulation rate, depth and waveform to the delay family's shared parameters.
 */
#include "engine/fx/models/FxModDelayData.h"

FxModDelayData::FxModDelayData() : FxDelayFamilyData ("fx_moddelay_")
{
    setSharedDefaults (mod);
    mod[ModRate].value.store (0.5f, std::memory_order_relaxed);
    mod[ModDepth].value.store (0.5f, std::memory_order_relaxed);
}

void FxModDelayData::initialise()
{
    auto rows = sharedFields (mod);
    // Appended to the shared rows rather than bound on their own, so one bindFields call receives
    // the complete list under this unit's stateType.
    rows.insert (rows.end(), {
        ModelField::toggle ("fx_moddelay_ppong", pingPong).savedFirst(),
        groupField ("fx_moddelay_mrate", mod, ModRate),
        groupField ("fx_moddelay_mdep", mod, ModDepth),
        ModelField::choice ("fx_moddelay_mwave", modWave).savedFirst(),
        ModelField::toggle ("fx_moddelay_mix_exp", mixCurve).notSaved()
    });
    bindFields (stateType, std::move (rows));
}
