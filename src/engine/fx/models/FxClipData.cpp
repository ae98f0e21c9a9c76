#include "engine/fx/models/FxClipData.h"

FxClipData::FxClipData()
{
    setGroupValues (mod, { 1.0f, 0.0f, 1.0f });
}

void FxClipData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_clip_onoff");
    addModulatableIds ("fx_clip_", { "thresh", "out", "dw" });
    parameterIds.add ("fx_clip_mode");
}

void FxClipData::parameterChangedAt (int index, float value)
{
    if (! isUsableValue (value))
        return;

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 16: mode.store (toChoice (value), std::memory_order_relaxed); return;
        default: break;
    }

    storeInGroupRun (mod, index, 1, 0, 3, value);
}

void FxClipData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxClipData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParams ("fx_clip_", { "thresh", "out", "dw" }, mod);
    moduleState.setProperty ("fx_clip_mode", (int) mode.load (std::memory_order_relaxed), nullptr);
}
