#include "engine/fx/models/FxCompData.h"

FxCompData::FxCompData()
{
    setGroupValues (mod, { 0.8728f, 0.552f, 0.15f, 0.43f, 0.5f, 1.0f });
}

void FxCompData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_comp_onoff");
    addModulatableIds ("fx_comp_", { "thresh", "ratio", "atk", "rel", "gain", "dw" });
    parameterIds.add ("fx_comp_makeup");
    parameterIds.add ("fx_comp_sc");
}

void FxCompData::parameterChangedAt (int index, float value)
{
    if (! isUsableValue (value))
        return;

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 31: makeup.store (toSwitch (value), std::memory_order_relaxed); return;
        case 32: sideChain.store (toSwitch (value), std::memory_order_relaxed); return;
        default: break;
    }

    storeInGroupRun (mod, index, 1, 0, 6, value);
}

void FxCompData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxCompData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParams ("fx_comp_", { "thresh", "ratio", "atk", "rel", "gain", "dw" }, mod);
    moduleState.setProperty ("fx_comp_makeup", makeup.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_comp_sc", sideChain.load (std::memory_order_relaxed), nullptr);
}
