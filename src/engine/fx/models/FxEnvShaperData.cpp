#include "engine/fx/models/FxEnvShaperData.h"

FxEnvShaperData::FxEnvShaperData()
{
    mod[Attack].value.store (0.5f, std::memory_order_relaxed);
    mod[Sustain].value.store (0.5f, std::memory_order_relaxed);
    mod[Mix].value.store (1.0f, std::memory_order_relaxed);
}

void FxEnvShaperData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_envshaper_onoff");
    addModulatableIds ("fx_envshaper_atk");
    addModulatableIds ("fx_envshaper_sus");
    addModulatableIds ("fx_envshaper_mix");
}

void FxEnvShaperData::parameterChanged (const juce::String& id, float value)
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

void FxEnvShaperData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxEnvShaperData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParam ("fx_envshaper_atk", mod[Attack]);
    writeModulatedParam ("fx_envshaper_sus", mod[Sustain]);
    writeModulatedParam ("fx_envshaper_mix", mod[Mix]);
}
