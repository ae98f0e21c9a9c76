#include "engine/fx/models/FxGateData.h"

FxGateData::FxGateData()
{
    setGroupValues (mod, { 0.8728f, 0.552f, 0.552f, 0.3f, 0.1f, 0.15f });
}

void FxGateData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_ngate_onoff");
    addModulatableIds ("fx_ngate_", { "thresh", "ratio", "range", "atk", "hold", "rel" });
}

void FxGateData::parameterChangedAt (int index, float value)
{
    if (isUsableValue (value))
        storeOnOffOrGroup (mod, index, value);
}

void FxGateData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxGateData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParams ("fx_ngate_", { "thresh", "ratio", "range", "atk", "hold", "rel" }, mod);
}
