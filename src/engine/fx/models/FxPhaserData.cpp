#include "engine/fx/models/FxPhaserData.h"

FxPhaserData::FxPhaserData()
{
    setGroupValues (mod, { 0.45f, 0.5f, 0.5f, 0.0f, 1.0f, 1.0f });
}

void FxPhaserData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_phaser_onoff");
    addModulatableIds ("fx_phaser_", { "rate", "center", "fb", "wid", "mix" });
    parameterIds.add ("fx_phaser_wave");
    addModulatableIds ("fx_phaser_depth");
}

void FxPhaserData::parameterChangedAt (int index, float value)
{
    if (! isUsableValue (value))
        return;

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 26: wave.store (toChoice (value), std::memory_order_relaxed); return;
        default: break;
    }

    if (storeInGroupRun (mod, index, 1, 0, 5, value))
        return;

    storeInGroupRun (mod, index, 27, 5, 1, value);
}

void FxPhaserData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxPhaserData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParams ("fx_phaser_", { "rate", "center", "fb", "wid", "mix", "depth" }, mod);
    moduleState.setProperty ("fx_phaser_wave", (int) wave.load (std::memory_order_relaxed), nullptr);
}
