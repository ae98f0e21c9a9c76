#include "engine/fx/models/FxLofiDelayData.h"

FxLofiDelayData::FxLofiDelayData()
{
    mod[Time].value.store (0.5f, std::memory_order_relaxed);
    mod[LrRatio].value.store (0.0f, std::memory_order_relaxed);
    mod[Feedback].value.store (0.5f, std::memory_order_relaxed);
    mod[HighPass].value.store (0.0f, std::memory_order_relaxed);
    mod[LowPass].value.store (1.0f, std::memory_order_relaxed);
    mod[Mix].value.store (0.5f, std::memory_order_relaxed);
    mod[Bits].value.store (0.5f, std::memory_order_relaxed);
    mod[LofiLowPass].value.store (1.0f, std::memory_order_relaxed);
}

void FxLofiDelayData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_lofidelay_onoff");
    parameterIds.add ("fx_lofidelay_sync");
    parameterIds.add ("fx_lofidelay_xfb");
    addModulatableIds ("fx_lofidelay_time");
    addModulatableIds ("fx_lofidelay_lr");
    addModulatableIds ("fx_lofidelay_fb");
    addModulatableIds ("fx_lofidelay_hp");
    addModulatableIds ("fx_lofidelay_lp");
    addModulatableIds ("fx_lofidelay_mix");
    parameterIds.add ("fx_lofidelay_ppong");
    addModulatableIds ("fx_lofidelay_bit");
    addModulatableIds ("fx_lofidelay_lofilp");
    parameterIds.add ("fx_lofidelay_mode");
    parameterIds.add ("fx_lofidelay_mix_exp");
}

void FxLofiDelayData::parameterChanged (const juce::String& id, float value)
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
        case 44: mode.store (toChoice (value), std::memory_order_relaxed); return;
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

void FxLofiDelayData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxLofiDelayData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    moduleState.setProperty ("fx_lofidelay_sync", (int) syncMode.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_lofidelay_xfb", crossFeedback.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_lofidelay_ppong", pingPong.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_lofidelay_mode", (int) mode.load (std::memory_order_relaxed), nullptr);
    writeModulatedParam ("fx_lofidelay_time", mod[Time]);
    writeModulatedParam ("fx_lofidelay_lr", mod[LrRatio]);
    writeModulatedParam ("fx_lofidelay_fb", mod[Feedback]);
    writeModulatedParam ("fx_lofidelay_hp", mod[HighPass]);
    writeModulatedParam ("fx_lofidelay_lp", mod[LowPass]);
    writeModulatedParam ("fx_lofidelay_mix", mod[Mix]);
    writeModulatedParam ("fx_lofidelay_bit", mod[Bits]);
    writeModulatedParam ("fx_lofidelay_lofilp", mod[LofiLowPass]);
}
