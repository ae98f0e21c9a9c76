#include "engine/fx/models/FxUtilData.h"

FxUtilData::FxUtilData()
{
    mod[Gain].value.store (0.5f, std::memory_order_relaxed);
    mod[Pan].value.store (0.5f, std::memory_order_relaxed);
    mod[Width].value.store (0.5f, std::memory_order_relaxed);
}

void FxUtilData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_utility_onoff");
    addModulatableIds ("fx_utility_gain");
    addModulatableIds ("fx_utility_pan");
    addModulatableIds ("fx_utility_wid");
}

void FxUtilData::parameterChanged (const juce::String& id, float value)
{
    if (! isUsableValue (value))
        return;

    const int index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0: storeOnOff (value); return;
        default: break;
    }

    if (index >= 1 && index < 16)
    {
        const int group = (index - 1) / 5;
        storeGroupEntry (mod[(size_t) group], group, (index - 1) % 5, value);
        return;
    }
}

void FxUtilData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxUtilData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParam ("fx_utility_gain", mod[Gain]);
    writeModulatedParam ("fx_utility_pan", mod[Pan]);
    writeModulatedParam ("fx_utility_wid", mod[Width]);
}
