#include "engine/fx/models/FxFlangerData.h"

FxFlangerData::FxFlangerData()
{
    setGroupValues (mod, { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f });
}

void FxFlangerData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_flanger_onoff");
    addModulatableIds ("fx_flanger_", { "rate", "depth", "stereo", "mix", "delay", "fb" });
    parameterIds.add ("fx_flanger_inv");
}

void FxFlangerData::parameterChangedAt (int index, float value)
{
    if (! isUsableValue (value))
        return;

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 31: invert.store (toSwitch (value), std::memory_order_relaxed); return;
        default: break;
    }

    storeInGroupRun (mod, index, 1, 0, 6, value);
}

void FxFlangerData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxFlangerData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParams ("fx_flanger_", { "rate", "depth", "stereo", "mix", "delay", "fb" }, mod);
    moduleState.setProperty ("fx_flanger_inv", invert.load (std::memory_order_relaxed) ? 1 : 0, nullptr);
}
