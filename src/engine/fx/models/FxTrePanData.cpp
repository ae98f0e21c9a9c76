#include "engine/fx/models/FxTrePanData.h"

FxTrePanData::FxTrePanData()
{
    setGroupValues (mod, { 0.5f, 0.0f, 0.0f, 0.0f, 1.0f });
}

void FxTrePanData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_trepan_onoff");
    addModulatableIds ("fx_trepan_", { "rate", "ph", "strt", "shape", "depth" });
    parameterIds.add ("fx_trepan_wave");
    parameterIds.add ("fx_trepan_sync");
}

void FxTrePanData::parameterChangedAt (int index, float value)
{
    if (! isUsableValue (value))
        return;

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 26: wave.store (toChoice (value), std::memory_order_relaxed); return;
        case 27: syncMode.store (toChoice (value), std::memory_order_relaxed); return;
        default: break;
    }

    storeInGroupRun (mod, index, 1, 0, 5, value);
}

void FxTrePanData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxTrePanData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParams ("fx_trepan_", { "rate", "ph", "strt", "shape", "depth" }, mod);
    moduleState.setProperty ("fx_trepan_wave", (int) wave.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_trepan_sync", (int) syncMode.load (std::memory_order_relaxed), nullptr);
}
