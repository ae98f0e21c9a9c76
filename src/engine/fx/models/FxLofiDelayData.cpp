/*
 * Adds bit and low-pass parameters and a mode to the delay family's shared ones, then binds them
 * all in one call.
 */
#include "engine/fx/models/FxLofiDelayData.h"

FxLofiDelayData::FxLofiDelayData() : FxDelayFamilyData ("fx_lofidelay_")
{
    setSharedDefaults (mod);
    // Relaxed order is enough here, as no other thread can use the object while it is being
    // constructed.
    mod[Bits].value.store (0.5f, std::memory_order_relaxed);
    mod[LofiLowPass].value.store (1.0f, std::memory_order_relaxed);
}

void FxLofiDelayData::initialise()
{
    auto rows = sharedFields (mod);
    rows.insert (rows.end(), {
        ModelField::toggle ("fx_lofidelay_ppong", pingPong).savedFirst(),
        groupField ("fx_lofidelay_bit", mod, Bits),
        groupField ("fx_lofidelay_lofilp", mod, LofiLowPass),
        ModelField::choice ("fx_lofidelay_mode", mode).savedFirst(),
        ModelField::toggle ("fx_lofidelay_mix_exp", mixCurve).notSaved()
    });
    bindFields (stateType, std::move (rows));
}
