#include "engine/fx/models/FxRevDelayData.h"

FxRevDelayData::FxRevDelayData()
{
    mod[Time].value.store (0.5f, std::memory_order_relaxed);
    mod[LrRatio].value.store (0.0f, std::memory_order_relaxed);
    mod[Feedback].value.store (0.5f, std::memory_order_relaxed);
    mod[HighPass].value.store (0.0f, std::memory_order_relaxed);
    mod[LowPass].value.store (1.0f, std::memory_order_relaxed);
    mod[Mix].value.store (0.5f, std::memory_order_relaxed);
}

void FxRevDelayData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_revdelay_onoff");
    parameterIds.add ("fx_revdelay_sync");
    parameterIds.add ("fx_revdelay_xfb");
    addModulatableIds ("fx_revdelay_time");
    addModulatableIds ("fx_revdelay_lr");
    addModulatableIds ("fx_revdelay_fb");
    addModulatableIds ("fx_revdelay_hp");
    addModulatableIds ("fx_revdelay_lp");
    addModulatableIds ("fx_revdelay_mix");
    parameterIds.add ("fx_revdelay_ppong");
    parameterIds.add ("fx_revdelay_mix_exp");
}

void FxRevDelayData::parameterChanged (const juce::String& id, float value)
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
        case 34: mixCurve.store (toSwitch (value), std::memory_order_relaxed); return;
        default: break;
    }

    if (index >= 3 && index < 33)
    {
        const int group = (index - 3) / 5;
        storeGroupEntry (mod[(size_t) group], group, (index - 3) % 5, value);
        return;
    }
}

void FxRevDelayData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxRevDelayData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    moduleState.setProperty ("fx_revdelay_sync", (int) syncMode.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_revdelay_xfb", crossFeedback.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_revdelay_ppong", pingPong.load (std::memory_order_relaxed), nullptr);
    writeModulatedParam ("fx_revdelay_time", mod[Time]);
    writeModulatedParam ("fx_revdelay_lr", mod[LrRatio]);
    writeModulatedParam ("fx_revdelay_fb", mod[Feedback]);
    writeModulatedParam ("fx_revdelay_hp", mod[HighPass]);
    writeModulatedParam ("fx_revdelay_lp", mod[LowPass]);
    writeModulatedParam ("fx_revdelay_mix", mod[Mix]);
}
