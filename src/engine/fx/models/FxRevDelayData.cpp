/*
 * Has no modulatable parameters beyond the delay family's shared ones, so it adds just two
 * switches to their rows before binding.
 */
#include "engine/fx/models/FxRevDelayData.h"

FxRevDelayData::FxRevDelayData() : FxDelayFamilyData ("fx_revdelay_")
{
    setSharedDefaults (mod);
}

void FxRevDelayData::initialise()
{
    auto rows = sharedFields (mod);
    rows.insert (rows.end(), {
        ModelField::toggle ("fx_revdelay_ppong", pingPong).savedFirst(),
        ModelField::toggle ("fx_revdelay_mix_exp", mixCurve).notSaved()
    });
    bindFields (stateType, std::move (rows));
}
