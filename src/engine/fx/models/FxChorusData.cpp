#include "engine/fx/models/FxChorusData.h"

FxChorusData::FxChorusData()
{
    setGroupValues (mod, { 0.1f, 1.0f, 0.0f, 0.5f });
}

void FxChorusData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_chorus_onoff");
    addModulatableIds ("fx_chorus_", { "rate", "depth", "fb", "mix" });
}

void FxChorusData::parameterChangedAt (int index, float value)
{
    if (isUsableValue (value))
        storeOnOffOrGroup (mod, index, value);
}

void FxChorusData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxChorusData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParams ("fx_chorus_", { "rate", "depth", "fb", "mix" }, mod);
}
