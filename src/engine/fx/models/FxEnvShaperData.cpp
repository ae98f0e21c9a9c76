#include "engine/fx/models/FxEnvShaperData.h"

FxEnvShaperData::FxEnvShaperData()
{
    setGroupValues (mod, { 0.5f, 0.5f, 1.0f });
}

void FxEnvShaperData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_envshaper_onoff");
    addModulatableIds ("fx_envshaper_", { "atk", "sus", "mix" });
}

void FxEnvShaperData::parameterChangedAt (int index, float value)
{
    if (isUsableValue (value))
        storeOnOffOrGroup (mod, index, value);
}

void FxEnvShaperData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxEnvShaperData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParams ("fx_envshaper_", { "atk", "sus", "mix" }, mod);
}
