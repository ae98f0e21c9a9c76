/*
 * Holds a compile-time table with one row per rack type, tying the number to its model, its engine
 * constructor, its parameter routing place and its idle rule. withModel fills a row from an engine
 * class and a member of FxModels, and oscilloscope fills the one row that has no model.
 * isWellFormed checks the finished table during compilation, which is what lets find turn a type
 * number straight into an index. The rack host uses the function pointers in the rows to build
 * engines and to reach their models.
 */
#include "engine/fx/host/FxTypeTable.h"

#include "engine/fx/comb/VxRackFx_CombEngine.h"
#include "engine/fx/comb/VxRackFx_DualCombEngine.h"
#include "engine/fx/delay/VxRackFx_DelayEngine.h"
#include "engine/fx/delay/VxRackFx_GrainDelayEngine.h"
#include "engine/fx/delay/VxRackFx_LofiDelayEngine.h"
#include "engine/fx/delay/VxRackFx_ModDelayEngine.h"
#include "engine/fx/delay/VxRackFx_RevDelayEngine.h"
#include "engine/fx/distortion/VxRackFx_ClipEngine.h"
#include "engine/fx/distortion/VxRackFx_OdDistEngine.h"
#include "engine/fx/dynamics/VxRackFx_CompEngine.h"
#include "engine/fx/dynamics/VxRackFx_EnvShaperEngine.h"
#include "engine/fx/dynamics/VxRackFx_GateEngine.h"
#include "engine/fx/filter/Vx3BandEQ.h"
#include "engine/fx/filter/VxRackFx_FormantEngine.h"
#include "engine/fx/filter/VxRackFx_SvfEngine.h"
#include "engine/fx/lofi/VxRackFx_LofiEngine.h"
#include "engine/fx/models/FxModels.h"
#include "engine/fx/modulation/VxRackFx_ChorusEngine.h"
#include "engine/fx/modulation/VxRackFx_FlangerEngine.h"
#include "engine/fx/modulation/VxRackFx_FreqShifterEngine.h"
#include "engine/fx/modulation/VxRackFx_PhaserEngine.h"
#include "engine/fx/modulation/VxRackFx_TrePanEngine.h"
#include "engine/fx/pitch/VxRackFx_GrainShifterEngine.h"
#include "engine/fx/reverb/VxRackFx_ReverbEngine.h"
#include "engine/fx/scope/VxRackFx_OscilloEngine.h"
#include "engine/fx/utility/VxRackFx_UtilityEngine.h"

#include <type_traits>
#include <utility>

namespace
{
using Entry = FxTypeTable::Entry;

constexpr bool followsTempo = true, noTempo = false;
constexpr auto never = FxTypeTable::Idle::never, afterTail = FxTypeTable::Idle::afterTail;

// With types 10 to 34 there are 25 rows, so FxModels has to count 24 models. A new type with a
// model therefore needs its model, its row and a higher lastRackType together, or the build stops.
static_assert (FxModels::numModels == FxTypeTable::numTypes - 1, "one model per type but the oscilloscope");

// The entry of a type whose engine is built on the model `member` of the aggregate.
template <typename Engine, auto member>
constexpr Entry withModel (int rackType, int routingPlace, bool tempo, FxTypeTable::Idle idle)
{
    using Model = std::remove_reference_t<decltype (std::declval<FxModels&>().*member)>;

    // The member is a template argument, so the lambdas capture nothing and convert to the plain
    // function pointers an Entry stores. The state name is read from the model's own class, so the
    // row cannot disagree with it. The engine is handed a pointer into the caller's aggregate and
    // does not own the model.
    return { rackType, Model::stateType, routingPlace,
             [] (FxModels& models) -> FxDataModelBase* { return &(models.*member); },
             [] (FxModels& models, ScopeData*) -> std::unique_ptr<VxRackFx_ProcBase>
             { return std::make_unique<Engine> (&(models.*member)); },
             tempo, idle };
}

constexpr Entry oscilloscope (int rackType)
{
    // Routing place -1 and the null model belong together: isWellFormed demands both or neither,
    // and the rack host tests for the null before it calls model.
    return { rackType, "AudioFX_Oscilo", -1, nullptr,
             [] (FxModels&, ScopeData* scope) -> std::unique_ptr<VxRackFx_ProcBase>
             {
                 // Without a scope the row still exists but yields no engine, so a caller has to
                 // test what makeEngine returns.
                 if (scope == nullptr)
                     return {};
                 return std::make_unique<VxRackFx_OscilloEngine> (scope);
             },
             noTempo, never };
}

// Engine and model; rack type, routing place, host tempo, idle rule. Never
// idle: the reverse delay's window, the modulated, grain and lo-fi delays,
// comb, chorus, flanger, phaser, tremolo, both shifters and lo-fi run clocks
// or noise; the filter and the dynamics follow levels; the equaliser feeds
// its response display; the oscilloscope feeds the scope. The reverb keeps
// its clocks moving while idle.
constexpr std::array<Entry, FxTypeTable::numTypes> table { {
    withModel<VxRackFx_DelayEngine,        &FxModels::delay>      (10, 15, followsTempo, afterTail),
    withModel<VxRackFx_RevDelayEngine,     &FxModels::revDelay>   (11, 16, followsTempo, never),
    withModel<VxRackFx_ModDelayEngine,     &FxModels::modDelay>   (12, 17, followsTempo, never),
    withModel<VxRackFx_GrainDelayEngine,   &FxModels::grainDelay> (13, 21, followsTempo, never),
    withModel<VxRackFx_LofiDelayEngine,    &FxModels::lofiDelay>  (14, 19, followsTempo, never),
    withModel<VxRackFx_SvfEngine,          &FxModels::svf>        (15,  1, noTempo, never),
    withModel<VxRackFx_FormantEngine,      &FxModels::formant>    (16,  3, noTempo, afterTail),
    withModel<Vx3BandEQ,                   &FxModels::eq>         (17,  2, noTempo, never),
    withModel<VxRackFx_CombEngine,         &FxModels::comb>       (18, 12, noTempo, never),
    withModel<VxRackFx_DualCombEngine,     &FxModels::dualComb>   (19, 13, noTempo, afterTail),
    withModel<VxRackFx_ChorusEngine,       &FxModels::chorus>     (20,  9, noTempo, never),
    withModel<VxRackFx_FlangerEngine,      &FxModels::flanger>    (21, 10, noTempo, never),
    withModel<VxRackFx_PhaserEngine,       &FxModels::phaser>     (22,  8, noTempo, never),
    withModel<VxRackFx_TrePanEngine,       &FxModels::trePan>     (23, 11, followsTempo, never),
    withModel<VxRackFx_FreqShifterEngine,  &FxModels::fshift>     (24,  4, noTempo, never),
    withModel<VxRackFx_GrainShifterEngine, &FxModels::gshift>     (25,  5, noTempo, never),
    withModel<VxRackFx_LofiEngine,         &FxModels::lofi>       (26,  6, noTempo, never),
    withModel<VxRackFx_ClipEngine,         &FxModels::clip>       (27,  7, noTempo, afterTail),
    withModel<VxRackFx_OdDistEngine,       &FxModels::odDist>     (28, 20, noTempo, afterTail),
    withModel<VxRackFx_CompEngine,         &FxModels::comp>       (29,  0, noTempo, never),
    withModel<VxRackFx_GateEngine,         &FxModels::gate>       (30, 23, noTempo, never),
    withModel<VxRackFx_EnvShaperEngine,    &FxModels::envShaper>  (31, 14, noTempo, never),
    withModel<VxRackFx_ReverbEngine,       &FxModels::reverb>     (32, 18, noTempo, afterTail),
    withModel<VxRackFx_UtilityEngine,      &FxModels::util>       (33, 22, noTempo, afterTail),
    oscilloscope (34),
} };

// Entry i is rack type 10 + i, and every model has a routing place of its own.
constexpr bool isWellFormed()
{
    // One flag for each routing place; a second row claiming the same place finds its flag set.
    bool placeTaken[FxModels::numModels] {};

    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& entry = table[i];
        // The index has to match the number, since find does not search: type 15 must sit at index
        // 5. A row left out of the initialiser would be zero-filled, and its rack type 0 fails
        // here.
        if (entry.rackType != FxTypeTable::firstRackType + (int) i || (entry.model == nullptr) != (entry.routingPlace < 0))
            return false;

        if (entry.routingPlace >= 0)
        {
            if (entry.routingPlace >= FxModels::numModels || placeTaken[entry.routingPlace])
                return false;
            // With 24 models on 24 places and no place taken twice, the places 0 to 23 are all
            // used, without a gap.
            placeTaken[entry.routingPlace] = true;
        }
    }

    return true;
}

static_assert (isWellFormed());
} // namespace

const std::array<FxTypeTable::Entry, FxTypeTable::numTypes>& FxTypeTable::entries() noexcept
{
    return table;
}

const FxTypeTable::Entry* FxTypeTable::find (int rackType) noexcept
{
    // Types 9 and 35 give offsets -1 and 25, both outside 0..24, so neither reaches the array.
    if (! juce::isPositiveAndBelow (rackType - firstRackType, numTypes))
        return nullptr;

    return &table[(size_t) (rackType - firstRackType)];
}
