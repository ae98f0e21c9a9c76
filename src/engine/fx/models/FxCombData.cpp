#include "engine/fx/models/FxCombData.h"

FxCombData::FxCombData()
{
    mod[Rate].value.store (0.5f, std::memory_order_relaxed);
    mod[Depth].value.store (0.5f, std::memory_order_relaxed);
    mod[Stereo].value.store (0.5f, std::memory_order_relaxed);
    mod[Mix].value.store (0.5f, std::memory_order_relaxed);
    mod[Delay].value.store (0.5f, std::memory_order_relaxed);
    mod[Feedback].value.store (0.5f, std::memory_order_relaxed);
}

void FxCombData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_comb_onoff");
    addModulatableIds ("fx_comb_rate");
    addModulatableIds ("fx_comb_depth");
    addModulatableIds ("fx_comb_stereo");
    addModulatableIds ("fx_comb_mix");
    addModulatableIds ("fx_comb_delay");
    addModulatableIds ("fx_comb_fb");
}

void FxCombData::parameterChanged (const juce::String& id, float value)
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

void FxCombData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxCombData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParam ("fx_comb_rate", mod[Rate]);
    writeModulatedParam ("fx_comb_depth", mod[Depth]);
    writeModulatedParam ("fx_comb_stereo", mod[Stereo]);
    writeModulatedParam ("fx_comb_mix", mod[Mix]);
    writeModulatedParam ("fx_comb_delay", mod[Delay]);
    writeModulatedParam ("fx_comb_fb", mod[Feedback]);
}
