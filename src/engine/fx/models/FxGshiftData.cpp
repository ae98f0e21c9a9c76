#include "engine/fx/models/FxGshiftData.h"

FxGshiftData::FxGshiftData()
{
    setGroupValues (mod, { 0.0f, 0.0f, 0.0f, 0.5f, 1.0f });
}

void FxGshiftData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_grainshift_onoff");
    addModulatableIds ("fx_grainshift_", { "tune", "fine", "prnd", "grain", "dw" });
}

void FxGshiftData::parameterChangedAt (int index, float value)
{
    if (isUsableValue (value))
        storeOnOffOrGroup (mod, index, value);
}

void FxGshiftData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxGshiftData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParams ("fx_grainshift_", { "tune", "fine", "prnd", "grain", "dw" }, mod);
}
