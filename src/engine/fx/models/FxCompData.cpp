#include "engine/fx/models/FxCompData.h"

FxCompData::FxCompData()
{
    mod[Threshold].value.store (0.8728f, std::memory_order_relaxed);
    mod[Ratio].value.store (0.552f, std::memory_order_relaxed);
    mod[Attack].value.store (0.15f, std::memory_order_relaxed);
    mod[Release].value.store (0.43f, std::memory_order_relaxed);
    mod[Gain].value.store (0.5f, std::memory_order_relaxed);
    mod[DryWet].value.store (1.0f, std::memory_order_relaxed);

    // Room for the most the engine ever queues, so pushLevel never allocates.
    levelQueue.reserve (maxQueuedLevels + 1);
}

void FxCompData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_comp_onoff");
    addModulatableIds ("fx_comp_thresh");
    addModulatableIds ("fx_comp_ratio");
    addModulatableIds ("fx_comp_atk");
    addModulatableIds ("fx_comp_rel");
    addModulatableIds ("fx_comp_gain");
    addModulatableIds ("fx_comp_dw");
    parameterIds.add ("fx_comp_makeup");
    parameterIds.add ("fx_comp_sc");
}

void FxCompData::parameterChanged (const juce::String& id, float value)
{
    if (! isUsableValue (value))
        return;

    const int index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 31: makeup.store (toSwitch (value), std::memory_order_relaxed); return;
        case 32: sideChain.store (toSwitch (value), std::memory_order_relaxed); return;
        default: break;
    }

    if (index >= 1 && index < 31)
    {
        const int group = (index - 1) / 5;
        storeGroupEntry (mod[(size_t) group], group, (index - 1) % 5, value);
        return;
    }
}

void FxCompData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxCompData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParam ("fx_comp_thresh", mod[Threshold]);
    writeModulatedParam ("fx_comp_ratio", mod[Ratio]);
    writeModulatedParam ("fx_comp_atk", mod[Attack]);
    writeModulatedParam ("fx_comp_rel", mod[Release]);
    writeModulatedParam ("fx_comp_gain", mod[Gain]);
    writeModulatedParam ("fx_comp_dw", mod[DryWet]);
    moduleState.setProperty ("fx_comp_makeup", makeup.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_comp_sc", sideChain.load (std::memory_order_relaxed), nullptr);
}

bool FxCompData::pushLevel (float level) noexcept
{
    const juce::ScopedTryLock sl (levelLock);

    if (! sl.isLocked())
        return false;

    if (levelQueue.size() > maxQueuedLevels)
        levelQueue.clear();

    levelQueue.push_back (level);
    return true;
}

void FxCompData::takeLevels (std::vector<float>& dest)
{
    const juce::ScopedLock sl (levelLock);
    dest.assign (levelQueue.begin(), levelQueue.end());
    levelQueue.clear();
}
