#include "engine/fx/models/FxModDelayData.h"

FxModDelayData::FxModDelayData() : FxDelayFamilyData ("fx_moddelay_")
{
    setSharedDefaults (mod);
    mod[ModRate].value.store (0.5f, std::memory_order_relaxed);
    mod[ModDepth].value.store (0.5f, std::memory_order_relaxed);
}

void FxModDelayData::initialise()
{
    beginSharedIds (stateType);
    parameterIds.add ("fx_moddelay_ppong");
    addModulatableIds (idPrefix, { "mrate", "mdep" });
    parameterIds.add ("fx_moddelay_mwave");
    parameterIds.add ("fx_moddelay_mix_exp");
}

void FxModDelayData::parameterChangedAt (int index, float value)
{
    if (! isUsableValue (value))
        return;

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 33: pingPong.store (toSwitch (value), std::memory_order_relaxed); return;
        case 44: modWave.store (toChoice (value), std::memory_order_relaxed); return;
        case 45: mixCurve.store (toSwitch (value), std::memory_order_relaxed); return;
        default: break;
    }

    if (storeSharedParam (mod, index, value))
        return;

    storeInGroupRun (mod, index, 34, ModRate, 2, value);
}

void FxModDelayData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxModDelayData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeSharedSwitches();
    moduleState.setProperty ("fx_moddelay_mwave", (int) modWave.load (std::memory_order_relaxed), nullptr);
    writeSharedGroups (mod);
    writeModulatedParams (idPrefix, { "mrate", "mdep" }, mod, ModRate);
}
