#include "engine/fx/models/FxCombData.h"

FxCombData::FxCombData()
{
    setGroupValues (mod, { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f });
}

void FxCombData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_comb_onoff");
    addModulatableIds ("fx_comb_", { "rate", "depth", "stereo", "mix", "delay", "fb" });
}

void FxCombData::parameterChangedAt (int index, float value)
{
    if (isUsableValue (value))
        storeOnOffOrGroup (mod, index, value);
}

void FxCombData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxCombData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParams ("fx_comb_", { "rate", "depth", "stereo", "mix", "delay", "fb" }, mod);
}
