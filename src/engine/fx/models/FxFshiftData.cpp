#include "engine/fx/models/FxFshiftData.h"

FxFshiftData::FxFshiftData()
{
    setGroupValues (mod, { 0.0f, 0.0f, 0.0f, 1.0f });
}

void FxFshiftData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_freqshift_onoff");
    addModulatableIds ("fx_freqshift_", { "freq", "nsb", "gain", "dw" });
}

void FxFshiftData::parameterChangedAt (int index, float value)
{
    if (isUsableValue (value))
        storeOnOffOrGroup (mod, index, value);
}

void FxFshiftData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxFshiftData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParams ("fx_freqshift_", { "freq", "nsb", "gain", "dw" }, mod);
}
