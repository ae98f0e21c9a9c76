/*
 * Builds the rack's routing order and passes on the tempo, both driven by FxTypeTable.
 */
#include "engine/fx/models/FxModels.h"

#include "engine/fx/host/FxTypeTable.h"

FxModels::FxModels()
{
    // Each model needs its own place from 0 to 23: the index is not checked, and an unfilled slot
    // stays null.
    for (const auto& type : FxTypeTable::entries())
        if (type.model != nullptr)
            routingOrder[(size_t) type.routingPlace] = type.model (*this);
}

void FxModels::setTempo (double bpm) noexcept
{
    for (const auto& type : FxTypeTable::entries())
        if (type.followsTempo)
            type.model (*this)->setTempo (bpm);
}
