#include "engine/fx/models/FxGrainDelayData.h"

FxGrainDelayData::FxGrainDelayData()
{
    mod[Time].value.store (0.5f, std::memory_order_relaxed);
    mod[LrRatio].value.store (0.0f, std::memory_order_relaxed);
    mod[Feedback].value.store (0.5f, std::memory_order_relaxed);
    mod[HighPass].value.store (0.0f, std::memory_order_relaxed);
    mod[LowPass].value.store (1.0f, std::memory_order_relaxed);
    mod[Mix].value.store (0.5f, std::memory_order_relaxed);
    mod[Tune].value.store (0.5f, std::memory_order_relaxed);
    mod[Fine].value.store (0.5f, std::memory_order_relaxed);
    mod[GrainLength].value.store (0.5f, std::memory_order_relaxed);
    mod[PitchRandom].value.store (0.5f, std::memory_order_relaxed);
}

void FxGrainDelayData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_graindelay_onoff");
    parameterIds.add ("fx_graindelay_sync");
    parameterIds.add ("fx_graindelay_xfb");
    addModulatableIds ("fx_graindelay_time");
    addModulatableIds ("fx_graindelay_lr");
    addModulatableIds ("fx_graindelay_fb");
    addModulatableIds ("fx_graindelay_hp");
    addModulatableIds ("fx_graindelay_lp");
    addModulatableIds ("fx_graindelay_mix");
    addModulatableIds ("fx_graindelay_tune");
    addModulatableIds ("fx_graindelay_fine");
    addModulatableIds ("fx_graindelay_glen");
    addModulatableIds ("fx_graindelay_ptchrnd");
    parameterIds.add ("fx_graindelay_ppong");
    parameterIds.add ("fx_graindelay_mix_exp");
}

void FxGrainDelayData::parameterChanged (const juce::String& id, float value)
{
    if (! isUsableValue (value))
        return;

    const int index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 1: syncMode.store (toChoice (value), std::memory_order_relaxed); return;
        case 2: crossFeedback.store (toSwitch (value), std::memory_order_relaxed); return;
        case 53: pingPong.store (toSwitch (value), std::memory_order_relaxed); return;
        case 54: mixCurve.store (toSwitch (value), std::memory_order_relaxed); return;
        default: break;
    }

    if (index >= 3 && index < 53)
    {
        const int group = (index - 3) / 5;
        storeGroupEntry (mod[(size_t) group], group, (index - 3) % 5, value);
        return;
    }
}

void FxGrainDelayData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxGrainDelayData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    moduleState.setProperty ("fx_graindelay_sync", (int) syncMode.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_graindelay_xfb", crossFeedback.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_graindelay_ppong", pingPong.load (std::memory_order_relaxed), nullptr);
    writeModulatedParam ("fx_graindelay_time", mod[Time]);
    writeModulatedParam ("fx_graindelay_lr", mod[LrRatio]);
    writeModulatedParam ("fx_graindelay_fb", mod[Feedback]);
    writeModulatedParam ("fx_graindelay_hp", mod[HighPass]);
    writeModulatedParam ("fx_graindelay_lp", mod[LowPass]);
    writeModulatedParam ("fx_graindelay_mix", mod[Mix]);
    writeModulatedParam ("fx_graindelay_tune", mod[Tune]);
    writeModulatedParam ("fx_graindelay_fine", mod[Fine]);
    writeModulatedParam ("fx_graindelay_glen", mod[GrainLength]);
    writeModulatedParam ("fx_graindelay_ptchrnd", mod[PitchRandom]);
}
