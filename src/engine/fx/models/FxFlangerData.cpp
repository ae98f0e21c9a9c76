#include "engine/fx/models/FxFlangerData.h"

FxFlangerData::FxFlangerData()
{
    mod[Rate].value.store (0.5f, std::memory_order_relaxed);
    mod[Depth].value.store (0.5f, std::memory_order_relaxed);
    mod[Stereo].value.store (0.5f, std::memory_order_relaxed);
    mod[Mix].value.store (0.5f, std::memory_order_relaxed);
    mod[Offset].value.store (0.5f, std::memory_order_relaxed);
    mod[Feedback].value.store (0.5f, std::memory_order_relaxed);
}

void FxFlangerData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_flanger_onoff");
    addModulatableIds ("fx_flanger_rate");
    addModulatableIds ("fx_flanger_depth");
    addModulatableIds ("fx_flanger_stereo");
    addModulatableIds ("fx_flanger_mix");
    addModulatableIds ("fx_flanger_delay");
    addModulatableIds ("fx_flanger_fb");
    parameterIds.add ("fx_flanger_inv");
}

void FxFlangerData::parameterChanged (const juce::String& id, float value)
{
    if (! isUsableValue (value))
        return;

    const int index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 31: invert.store (toSwitch (value), std::memory_order_relaxed); return;
        default: break;
    }

    if (index >= 1 && index < 31)
    {
        const int group = (index - 1) / 5;
        storeGroupEntry (mod[(size_t) group], group, (index - 1) % 5, value);
        return;
    }
}

void FxFlangerData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxFlangerData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParam ("fx_flanger_rate", mod[Rate]);
    writeModulatedParam ("fx_flanger_depth", mod[Depth]);
    writeModulatedParam ("fx_flanger_stereo", mod[Stereo]);
    writeModulatedParam ("fx_flanger_mix", mod[Mix]);
    writeModulatedParam ("fx_flanger_delay", mod[Offset]);
    writeModulatedParam ("fx_flanger_fb", mod[Feedback]);
    moduleState.setProperty ("fx_flanger_inv", invert.load (std::memory_order_relaxed) ? 1 : 0, nullptr);
}
