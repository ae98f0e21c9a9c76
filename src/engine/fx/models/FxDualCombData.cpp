#include "engine/fx/models/FxDualCombData.h"

FxDualCombData::FxDualCombData()
{
    setGroupValues (mod, { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f });
}

void FxDualCombData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_dualcomb_onoff");
    parameterIds.add ("fx_dualcomb_delay1long");
    parameterIds.add ("fx_dualcomb_delay2long");
    parameterIds.add ("fx_dualcomb_xfb");
    addModulatableIds ("fx_dualcomb_", { "delay1", "delay2", "fb", "tone", "mix" });
}

void FxDualCombData::parameterChangedAt (int index, float value)
{
    if (! isUsableValue (value))
        return;

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 1: delay1Long.store (toSwitch (value), std::memory_order_relaxed); return;
        case 2: delay2Long.store (toSwitch (value), std::memory_order_relaxed); return;
        case 3: crossFeedback.store (toSwitch (value), std::memory_order_relaxed); return;
        default: break;
    }

    storeInGroupRun (mod, index, 4, 0, 5, value);
}

void FxDualCombData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxDualCombData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    moduleState.setProperty ("fx_dualcomb_delay1long", delay1Long.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_dualcomb_delay2long", delay2Long.load (std::memory_order_relaxed), nullptr);
    moduleState.setProperty ("fx_dualcomb_xfb", crossFeedback.load (std::memory_order_relaxed), nullptr);
    writeModulatedParams ("fx_dualcomb_", { "delay1", "delay2", "fb", "tone", "mix" }, mod);
}
