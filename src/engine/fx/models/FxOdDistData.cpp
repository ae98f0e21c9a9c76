#include "engine/fx/models/FxOdDistData.h"

FxOdDistData::FxOdDistData()
{
    mod[Drive].value.store (0.0f, std::memory_order_relaxed);
    mod[PreFilter].value.store (0.5f, std::memory_order_relaxed);
    mod[PostFilter].value.store (0.5f, std::memory_order_relaxed);
    mod[Output].value.store (0.0f, std::memory_order_relaxed);
    mod[Mix].value.store (1.0f, std::memory_order_relaxed);
}

void FxOdDistData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_oddist_onoff");
    addModulatableIds ("fx_oddist_drive");
    addModulatableIds ("fx_oddist_prefilt");
    addModulatableIds ("fx_oddist_postfilt");
    addModulatableIds ("fx_oddist_out");
    addModulatableIds ("fx_oddist_mix");
    parameterIds.add ("fx_oddist_mode");
}

void FxOdDistData::parameterChanged (const juce::String& id, float value)
{
    if (! isUsableValue (value))
        return;

    const int index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 26: mode.store (toChoice (value), std::memory_order_relaxed); return;
        default: break;
    }

    if (index >= 1 && index < 26)
    {
        const int group = (index - 1) / 5;
        storeGroupEntry (mod[(size_t) group], group, (index - 1) % 5, value);
        return;
    }
}

void FxOdDistData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxOdDistData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParam ("fx_oddist_drive", mod[Drive]);
    writeModulatedParam ("fx_oddist_prefilt", mod[PreFilter]);
    writeModulatedParam ("fx_oddist_postfilt", mod[PostFilter]);
    writeModulatedParam ("fx_oddist_out", mod[Output]);
    writeModulatedParam ("fx_oddist_mix", mod[Mix]);
    moduleState.setProperty ("fx_oddist_mode", (int) mode.load (std::memory_order_relaxed), nullptr);
}
