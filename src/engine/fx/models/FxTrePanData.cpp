#include "engine/fx/models/FxTrePanData.h"

FxTrePanData::FxTrePanData()
{
    mod[Rate].value.store (0.5f, std::memory_order_relaxed);
    mod[PhaseOffset].value.store (0.0f, std::memory_order_relaxed);
    mod[Start].value.store (0.0f, std::memory_order_relaxed);
    mod[Shape].value.store (0.0f, std::memory_order_relaxed);
    mod[Depth].value.store (1.0f, std::memory_order_relaxed);
}

void FxTrePanData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_trepan_onoff");
    addModulatableIds ("fx_trepan_rate");
    addModulatableIds ("fx_trepan_ph");
    addModulatableIds ("fx_trepan_strt");
    addModulatableIds ("fx_trepan_shape");
    addModulatableIds ("fx_trepan_depth");
    parameterIds.add ("fx_trepan_wave");
    parameterIds.add ("fx_trepan_sync");
}

void FxTrePanData::parameterChanged (const juce::String& id, float value)
{
    if (! isUsableValue (value))
        return;

    const int index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 26: wave.store (toChoice (value), std::memory_order_relaxed); return;
        case 27: syncMode.store (toChoice (value), std::memory_order_relaxed); return;
        default: break;
    }

    if (index >= 1 && index < 26)
    {
        const int group = (index - 1) / 5;
        storeGroupEntry (mod[(size_t) group], group, (index - 1) % 5, value);
        return;
    }
}

void FxTrePanData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxTrePanData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParam ("fx_trepan_rate", mod[Rate]);
    writeModulatedParam ("fx_trepan_ph", mod[PhaseOffset]);
    writeModulatedParam ("fx_trepan_strt", mod[Start]);
    writeModulatedParam ("fx_trepan_shape", mod[Shape]);
    writeModulatedParam ("fx_trepan_depth", mod[Depth]);
    moduleState.setProperty ("fx_trepan_wave", (int) wave.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_trepan_sync", (int) syncMode.load (std::memory_order_relaxed), nullptr);
}
