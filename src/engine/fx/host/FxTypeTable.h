#pragma once

#include <array>
#include <memory>

#include "engine/fx/base/VxRackFx_ProcBase.h"

class FxDataModelBase;
class FxModels;
class ScopeData;

// The rack types of the audio-effect rack. The type number is the id of the
// order text, the factory, the panels and the insert menu; the name is the
// state type of the unit's tree.
class FxTypeTable
{
public:
    // Whether the rack may stop computing a unit of the type once its input
    // is silent and its tail has died away. Types with a clock that shapes
    // what comes after (LFOs, grains, noise), a level follower, a display
    // to feed or sound of their own are always computed.
    enum class Idle
    {
        never,
        afterTail
    };

    struct Entry
    {
        int rackType;
        const char* name;
        // Place of the type's model in the parameter routing order (-1: no model).
        int routingPlace;
        // The type's model in the aggregate; nullptr for the oscilloscope.
        FxDataModelBase* (*model) (FxModels&);
        // A new engine of the type on its model (the oscilloscope on the
        // scope; nothing without one).
        std::unique_ptr<VxRackFx_ProcBase> (*makeEngine) (FxModels&, ScopeData*);
        // The model follows the host tempo.
        bool followsTempo;
        Idle idle;
    };

    static constexpr int firstRackType = 10, lastRackType = 34;
    static constexpr int numTypes = lastRackType - firstRackType + 1;

    // Every rack type, in type order.
    static const std::array<Entry, numTypes>& entries() noexcept;

    // The entry of a rack type, or nullptr for a number that is no rack type.
    static const Entry* find (int rackType) noexcept;
};
