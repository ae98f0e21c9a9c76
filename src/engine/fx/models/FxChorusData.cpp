#include "engine/fx/models/FxChorusData.h"

FxChorusData::FxChorusData()
{
    mod[Rate].value.store (0.1f, std::memory_order_relaxed);
    mod[Depth].value.store (1.0f, std::memory_order_relaxed);
    mod[Cross].value.store (0.0f, std::memory_order_relaxed);
    mod[Mix].value.store (0.5f, std::memory_order_relaxed);
}

void FxChorusData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_chorus_onoff");
    addModulatableIds ("fx_chorus_rate");
    addModulatableIds ("fx_chorus_depth");
    addModulatableIds ("fx_chorus_fb");
    addModulatableIds ("fx_chorus_mix");
}

void FxChorusData::parameterChanged (const juce::String& id, float value)
{
    if (! isUsableValue (value))
        return;

    const int index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0: storeOnOff (value); return;
        default: break;
    }

    if (index >= 1 && index < 21)
    {
        const int group = (index - 1) / 5;
        storeGroupEntry (mod[(size_t) group], group, (index - 1) % 5, value);
        return;
    }
}

void FxChorusData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxChorusData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParam ("fx_chorus_rate", mod[Rate]);
    writeModulatedParam ("fx_chorus_depth", mod[Depth]);
    writeModulatedParam ("fx_chorus_fb", mod[Cross]);
    writeModulatedParam ("fx_chorus_mix", mod[Mix]);
}
