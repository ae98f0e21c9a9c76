#include "engine/fx/models/FxGshiftData.h"

FxGshiftData::FxGshiftData()
{
    mod[Tune].value.store (0.0f, std::memory_order_relaxed);
    mod[Fine].value.store (0.0f, std::memory_order_relaxed);
    mod[PitchRandom].value.store (0.0f, std::memory_order_relaxed);
    mod[Grain].value.store (0.5f, std::memory_order_relaxed);
    mod[DryWet].value.store (1.0f, std::memory_order_relaxed);
}

void FxGshiftData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_grainshift_onoff");
    addModulatableIds ("fx_grainshift_tune");
    addModulatableIds ("fx_grainshift_fine");
    addModulatableIds ("fx_grainshift_prnd");
    addModulatableIds ("fx_grainshift_grain");
    addModulatableIds ("fx_grainshift_dw");
}

void FxGshiftData::parameterChanged (const juce::String& id, float value)
{
    if (! isUsableValue (value))
        return;

    const int index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0: storeOnOff (value); return;
        default: break;
    }

    if (index >= 1 && index < 26)
    {
        const int group = (index - 1) / 5;
        storeGroupEntry (mod[(size_t) group], group, (index - 1) % 5, value);
        return;
    }
}

void FxGshiftData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxGshiftData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParam ("fx_grainshift_tune", mod[Tune]);
    writeModulatedParam ("fx_grainshift_fine", mod[Fine]);
    writeModulatedParam ("fx_grainshift_prnd", mod[PitchRandom]);
    writeModulatedParam ("fx_grainshift_grain", mod[Grain]);
    writeModulatedParam ("fx_grainshift_dw", mod[DryWet]);
}
