#include "engine/fx/models/FxDelayData.h"

FxDelayData::FxDelayData()
{
    mod[Time].value.store (0.5f, std::memory_order_relaxed);
    mod[LrRatio].value.store (0.0f, std::memory_order_relaxed);
    mod[Feedback].value.store (0.5f, std::memory_order_relaxed);
    mod[HighPass].value.store (0.0f, std::memory_order_relaxed);
    mod[LowPass].value.store (1.0f, std::memory_order_relaxed);
    mod[Mix].value.store (0.5f, std::memory_order_relaxed);
}

void FxDelayData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_delay_onoff");
    parameterIds.add ("fx_delay_sync");
    parameterIds.add ("fx_delay_xfb");
    addModulatableIds ("fx_delay_time");
    addModulatableIds ("fx_delay_lr");
    addModulatableIds ("fx_delay_fb");
    addModulatableIds ("fx_delay_hp");
    addModulatableIds ("fx_delay_lp");
    addModulatableIds ("fx_delay_mix");
    parameterIds.add ("fx_delay_ppong");
    parameterIds.add ("fx_delay_mix_exp");
}

void FxDelayData::parameterChanged (const juce::String& id, float value)
{
    if (! isUsableValue (value))
        return;

    const int index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0:
            storeOnOff (value);
            needsReset.store (true, std::memory_order_release);
            return;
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

void FxDelayData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxDelayData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    moduleState.setProperty ("fx_delay_sync", (int) syncMode.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_delay_xfb", crossFeedback.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_delay_ppong", pingPong.load (std::memory_order_relaxed), nullptr);
    writeModulatedParam ("fx_delay_time", mod[Time]);
    writeModulatedParam ("fx_delay_lr", mod[LrRatio]);
    writeModulatedParam ("fx_delay_fb", mod[Feedback]);
    writeModulatedParam ("fx_delay_hp", mod[HighPass]);
    writeModulatedParam ("fx_delay_lp", mod[LowPass]);
    writeModulatedParam ("fx_delay_mix", mod[Mix]);
}
