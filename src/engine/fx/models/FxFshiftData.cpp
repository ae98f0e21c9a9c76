#include "engine/fx/models/FxFshiftData.h"

FxFshiftData::FxFshiftData()
{
    mod[Shift].value.store (0.0f, std::memory_order_relaxed);
    mod[Sideband].value.store (0.0f, std::memory_order_relaxed);
    mod[Gain].value.store (0.0f, std::memory_order_relaxed);
    mod[DryWet].value.store (1.0f, std::memory_order_relaxed);
}

void FxFshiftData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_freqshift_onoff");
    addModulatableIds ("fx_freqshift_freq");
    addModulatableIds ("fx_freqshift_nsb");
    addModulatableIds ("fx_freqshift_gain");
    addModulatableIds ("fx_freqshift_dw");
}

void FxFshiftData::parameterChanged (const juce::String& id, float value)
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

void FxFshiftData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxFshiftData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParam ("fx_freqshift_freq", mod[Shift]);
    writeModulatedParam ("fx_freqshift_nsb", mod[Sideband]);
    writeModulatedParam ("fx_freqshift_gain", mod[Gain]);
    writeModulatedParam ("fx_freqshift_dw", mod[DryWet]);
}
