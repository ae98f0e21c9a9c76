#include "engine/fx/models/FxClipData.h"

FxClipData::FxClipData()
{
    mod[Threshold].value.store (1.0f, std::memory_order_relaxed);
    mod[Output].value.store (0.0f, std::memory_order_relaxed);
    mod[DryWet].value.store (1.0f, std::memory_order_relaxed);
}

void FxClipData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_clip_onoff");
    addModulatableIds ("fx_clip_thresh");
    addModulatableIds ("fx_clip_out");
    addModulatableIds ("fx_clip_dw");
    parameterIds.add ("fx_clip_mode");
}

void FxClipData::parameterChanged (const juce::String& id, float value)
{
    if (! isUsableValue (value))
        return;

    const int index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 16: mode.store (toChoice (value), std::memory_order_relaxed); return;
        default: break;
    }

    if (index >= 1 && index < 16)
    {
        const int group = (index - 1) / 5;
        storeGroupEntry (mod[(size_t) group], group, (index - 1) % 5, value);
        return;
    }
}

void FxClipData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxClipData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParam ("fx_clip_thresh", mod[Threshold]);
    writeModulatedParam ("fx_clip_out", mod[Output]);
    writeModulatedParam ("fx_clip_dw", mod[DryWet]);
    moduleState.setProperty ("fx_clip_mode", (int) mode.load (std::memory_order_relaxed), nullptr);
}
