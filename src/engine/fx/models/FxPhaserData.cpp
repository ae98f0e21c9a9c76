/*
 * Sets the phaser's start values and binds its ids to the `mod` slots and the wave choice.
 */
#include "engine/fx/models/FxPhaserData.h"

FxPhaserData::FxPhaserData()
{
    setGroupValues (mod, { 0.45f, 0.5f, 0.5f, 0.0f, 1.0f, 1.0f });
}

void FxPhaserData::initialise()
{
    // The wave row is seventh in the list but carries savedAt (1), so its save position is set
    // apart from its row.
    bindFields (stateType, {
        ModelField::onOff ("fx_phaser_onoff"),
        groupField ("fx_phaser_rate", mod, Rate),
        groupField ("fx_phaser_center", mod, Center),
        groupField ("fx_phaser_fb", mod, Feedback),
        groupField ("fx_phaser_wid", mod, Width),
        groupField ("fx_phaser_mix", mod, Mix),
        ModelField::choice ("fx_phaser_wave", wave).savedAt (1),
        groupField ("fx_phaser_depth", mod, Depth)
    });
}
