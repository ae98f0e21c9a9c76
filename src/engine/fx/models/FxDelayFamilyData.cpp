/*
 * Builds the id list common to the delay units and writes their shared switches into the module
 * state.
 */
#include "engine/fx/models/FxDelayFamilyData.h"

void FxDelayFamilyData::beginSharedIds (const juce::Identifier& stateType)
{
    // The state is reset and the list emptied before ids are added, so a repeated call leaves no
    // duplicates.
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add (idPrefix + "onoff");
    parameterIds.add (idPrefix + "sync");
    parameterIds.add (idPrefix + "xfb");
    addModulatableIds (idPrefix, { "time", "lr", "fb", "hp", "lp", "mix" });
}

void FxDelayFamilyData::writeSharedSwitches()
{
    if (! moduleState.isValid())
        return;

    moduleState.setProperty (idPrefix + "sync", (int) syncMode.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty (idPrefix + "xfb", crossFeedback.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty (idPrefix + "ppong", pingPong.load (std::memory_order_relaxed), nullptr);
}
