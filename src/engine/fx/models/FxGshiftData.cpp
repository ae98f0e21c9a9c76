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

void FxGshiftData::parameterChanged (const juce::String& id, float value)
{
    storeOnOffOrGroup (mod, indexOfChange (id, value), value);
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
