#include "engine/fx/models/FxGateData.h"

FxGateData::FxGateData()
{
    mod[Threshold].value.store (0.8728f, std::memory_order_relaxed);
    mod[Ratio].value.store (0.552f, std::memory_order_relaxed);
    mod[Range].value.store (0.552f, std::memory_order_relaxed);
    mod[Attack].value.store (0.3f, std::memory_order_relaxed);
    mod[Hold].value.store (0.1f, std::memory_order_relaxed);
    mod[Release].value.store (0.15f, std::memory_order_relaxed);

    // Room for the most the engine ever queues, so pushLevel never allocates.
    levelQueue.reserve (maxQueuedLevels + 1);
}

void FxGateData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_ngate_onoff");
    addModulatableIds ("fx_ngate_thresh");
    addModulatableIds ("fx_ngate_ratio");
    addModulatableIds ("fx_ngate_range");
    addModulatableIds ("fx_ngate_atk");
    addModulatableIds ("fx_ngate_hold");
    addModulatableIds ("fx_ngate_rel");
}

void FxGateData::parameterChanged (const juce::String& id, float value)
{
    if (! isUsableValue (value))
        return;

    const int index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0: storeOnOff (value); return;
        default: break;
    }

    if (index >= 1 && index < 31)
    {
        const int group = (index - 1) / 5;
        storeGroupEntry (mod[(size_t) group], group, (index - 1) % 5, value);
        return;
    }
}

void FxGateData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxGateData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParam ("fx_ngate_thresh", mod[Threshold]);
    writeModulatedParam ("fx_ngate_ratio", mod[Ratio]);
    writeModulatedParam ("fx_ngate_range", mod[Range]);
    writeModulatedParam ("fx_ngate_atk", mod[Attack]);
    writeModulatedParam ("fx_ngate_hold", mod[Hold]);
    writeModulatedParam ("fx_ngate_rel", mod[Release]);
}

bool FxGateData::pushLevel (float level) noexcept
{
    const juce::ScopedTryLock sl (levelLock);

    if (! sl.isLocked())
        return false;

    if (levelQueue.size() > maxQueuedLevels)
        levelQueue.clear();

    levelQueue.push_back (level);
    return true;
}

void FxGateData::takeLevels (std::vector<float>& dest)
{
    const juce::ScopedLock sl (levelLock);
    dest.assign (levelQueue.begin(), levelQueue.end());
    levelQueue.clear();
}
