/*
 * Builds the grain delay's parameters on the delay family's: the shared slots come first in `mod`,
 * its own follow from NumSharedGroups.
 */
#include "engine/fx/models/FxGrainDelayData.h"

FxGrainDelayData::FxGrainDelayData() : FxDelayFamilyData ("fx_graindelay_")
{
    // Done in the body because `mod` does not exist yet while the base constructor runs.
    setSharedDefaults (mod);

    for (auto group : { Tune, Fine, GrainLength, PitchRandom })
        mod[(size_t) group].value.store (0.5f, std::memory_order_relaxed);
}

void FxGrainDelayData::initialise()
{
    auto rows = sharedFields (mod);
    rows.insert (rows.end(), {
        groupField ("fx_graindelay_tune", mod, Tune),
        groupField ("fx_graindelay_fine", mod, Fine),
        groupField ("fx_graindelay_glen", mod, GrainLength),
        groupField ("fx_graindelay_ptchrnd", mod, PitchRandom),
        ModelField::toggle ("fx_graindelay_ppong", pingPong).savedFirst(),
        ModelField::toggle ("fx_graindelay_mix_exp", mixCurve).notSaved()
    });
    bindFields (stateType, std::move (rows));
}
