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

void FxUtilData::parameterChanged (const juce::String& id, float value)
{
    storeOnOffOrGroup (mod, indexOfChange (id, value), value);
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
