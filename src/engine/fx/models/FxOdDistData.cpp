#include "engine/fx/models/FxOdDistData.h"

FxOdDistData::FxOdDistData()
{
    setGroupValues (mod, { 0.0f, 0.5f, 0.5f, 0.0f, 1.0f });
}

void FxOdDistData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_oddist_onoff");
    addModulatableIds ("fx_oddist_", { "drive", "prefilt", "postfilt", "out", "mix" });
    parameterIds.add ("fx_oddist_mode");
}

void FxOdDistData::parameterChangedAt (int index, float value)
{
    if (! isUsableValue (value))
        return;

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 26: mode.store (toChoice (value), std::memory_order_relaxed); return;
        default: break;
    }

    storeInGroupRun (mod, index, 1, 0, 5, value);
}

void FxOdDistData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxOdDistData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParams ("fx_oddist_", { "drive", "prefilt", "postfilt", "out", "mix" }, mod);
    moduleState.setProperty ("fx_oddist_mode", (int) mode.load (std::memory_order_relaxed), nullptr);
}
