#include "engine/fx/models/FxUtilData.h"

FxUtilData::FxUtilData()
{
    setGroupValues (mod, { 0.5f, 0.5f, 0.5f });
}

void FxUtilData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_utility_onoff");
    addModulatableIds ("fx_utility_", { "gain", "pan", "wid" });
}

void FxUtilData::parameterChangedAt (int index, float value)
{
    if (isUsableValue (value))
        storeOnOffOrGroup (mod, index, value);
}

void FxUtilData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxUtilData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParams ("fx_utility_", { "gain", "pan", "wid" }, mod);
}
