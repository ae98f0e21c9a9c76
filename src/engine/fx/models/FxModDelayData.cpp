#include "engine/fx/models/FxModDelayData.h"

FxModDelayData::FxModDelayData()
{
    mod[Time].value.store (0.5f, std::memory_order_relaxed);
    mod[LrRatio].value.store (0.0f, std::memory_order_relaxed);
    mod[Feedback].value.store (0.5f, std::memory_order_relaxed);
    mod[HighPass].value.store (0.0f, std::memory_order_relaxed);
    mod[LowPass].value.store (1.0f, std::memory_order_relaxed);
    mod[Mix].value.store (0.5f, std::memory_order_relaxed);
    mod[ModRate].value.store (0.5f, std::memory_order_relaxed);
    mod[ModDepth].value.store (0.5f, std::memory_order_relaxed);
}

void FxModDelayData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_moddelay_onoff");
    parameterIds.add ("fx_moddelay_sync");
    parameterIds.add ("fx_moddelay_xfb");
    addModulatableIds ("fx_moddelay_time");
    addModulatableIds ("fx_moddelay_lr");
    addModulatableIds ("fx_moddelay_fb");
    addModulatableIds ("fx_moddelay_hp");
    addModulatableIds ("fx_moddelay_lp");
    addModulatableIds ("fx_moddelay_mix");
    parameterIds.add ("fx_moddelay_ppong");
    addModulatableIds ("fx_moddelay_mrate");
    addModulatableIds ("fx_moddelay_mdep");
    parameterIds.add ("fx_moddelay_mwave");
    parameterIds.add ("fx_moddelay_mix_exp");
}

void FxModDelayData::parameterChanged (const juce::String& id, float value)
{
    if (! isUsableValue (value))
        return;

    const int index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 1: syncMode.store (toChoice (value), std::memory_order_relaxed); return;
        case 2: crossFeedback.store (toSwitch (value), std::memory_order_relaxed); return;
        case 33: pingPong.store (toSwitch (value), std::memory_order_relaxed); return;
        case 44: modWave.store (toChoice (value), std::memory_order_relaxed); return;
        case 45: mixCurve.store (toSwitch (value), std::memory_order_relaxed); return;
        default: break;
    }

    if (index >= 3 && index < 33)
    {
        const int group = (index - 3) / 5;
        storeGroupEntry (mod[(size_t) group], group, (index - 3) % 5, value);
        return;
    }

    if (index >= 34 && index < 44)
    {
        const int group = 6 + (index - 34) / 5;
        storeGroupEntry (mod[(size_t) group], group, (index - 34) % 5, value);
        return;
    }
}

void FxModDelayData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxModDelayData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    moduleState.setProperty ("fx_moddelay_sync", (int) syncMode.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_moddelay_xfb", crossFeedback.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_moddelay_ppong", pingPong.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_moddelay_mwave", (int) modWave.load (std::memory_order_relaxed), nullptr);
    writeModulatedParam ("fx_moddelay_time", mod[Time]);
    writeModulatedParam ("fx_moddelay_lr", mod[LrRatio]);
    writeModulatedParam ("fx_moddelay_fb", mod[Feedback]);
    writeModulatedParam ("fx_moddelay_hp", mod[HighPass]);
    writeModulatedParam ("fx_moddelay_lp", mod[LowPass]);
    writeModulatedParam ("fx_moddelay_mix", mod[Mix]);
    writeModulatedParam ("fx_moddelay_mrate", mod[ModRate]);
    writeModulatedParam ("fx_moddelay_mdep", mod[ModDepth]);
}
