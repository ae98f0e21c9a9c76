#include "engine/fx/models/FxReverbData.h"

FxReverbData::FxReverbData()
{
    mod[PreDelay].value.store (0.5f, std::memory_order_relaxed);
    mod[Decay].value.store (0.5f, std::memory_order_relaxed);
    mod[Damping].value.store (0.5f, std::memory_order_relaxed);
    mod[Gain].value.store (0.0f, std::memory_order_relaxed);
    mod[HighPass].value.store (0.0f, std::memory_order_relaxed);
    mod[LowPass].value.store (1.0f, std::memory_order_relaxed);
    mod[Mix].value.store (0.5f, std::memory_order_relaxed);
    mod[Rate].value.store (0.5f, std::memory_order_relaxed);
    mod[Depth].value.store (0.1f, std::memory_order_relaxed);
}

void FxReverbData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_reverb_onoff");
    addModulatableIds ("fx_reverb_pre");
    addModulatableIds ("fx_reverb_dec");
    addModulatableIds ("fx_reverb_damp");
    addModulatableIds ("fx_reverb_gain");
    addModulatableIds ("fx_reverb_hp");
    addModulatableIds ("fx_reverb_lp");
    addModulatableIds ("fx_reverb_mix");
    addModulatableIds ("fx_reverb_rate");
    addModulatableIds ("fx_reverb_dep");
    parameterIds.add ("fx_reverb_mix_exp");
}

void FxReverbData::parameterChanged (const juce::String& id, float value)
{
    if (! isUsableValue (value))
        return;

    const int index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 46: mixCurve.store (toSwitch (value), std::memory_order_relaxed); return;
        default: break;
    }

    if (index >= 1 && index < 46)
    {
        const int group = (index - 1) / 5;
        storeGroupEntry (mod[(size_t) group], group, (index - 1) % 5, value);
        return;
    }
}

void FxReverbData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxReverbData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParam ("fx_reverb_pre", mod[PreDelay]);
    writeModulatedParam ("fx_reverb_dec", mod[Decay]);
    writeModulatedParam ("fx_reverb_damp", mod[Damping]);
    writeModulatedParam ("fx_reverb_gain", mod[Gain]);
    writeModulatedParam ("fx_reverb_hp", mod[HighPass]);
    writeModulatedParam ("fx_reverb_lp", mod[LowPass]);
    writeModulatedParam ("fx_reverb_mix", mod[Mix]);
    writeModulatedParam ("fx_reverb_rate", mod[Rate]);
    writeModulatedParam ("fx_reverb_dep", mod[Depth]);
}
