#include "engine/fx/models/FxLofiDelayData.h"

FxLofiDelayData::FxLofiDelayData() : FxDelayFamilyData ("fx_lofidelay_")
{
    setSharedDefaults (mod);
    mod[Bits].value.store (0.5f, std::memory_order_relaxed);
    mod[LofiLowPass].value.store (1.0f, std::memory_order_relaxed);
}

void FxLofiDelayData::initialise()
{
    beginSharedIds (stateType);
    parameterIds.add ("fx_lofidelay_ppong");
    addModulatableIds (idPrefix, { "bit", "lofilp" });
    parameterIds.add ("fx_lofidelay_mode");
    parameterIds.add ("fx_lofidelay_mix_exp");
}

void FxLofiDelayData::parameterChangedAt (int index, float value)
{
    if (! isUsableValue (value))
        return;

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 33: pingPong.store (toSwitch (value), std::memory_order_relaxed); return;
        case 44: mode.store (toChoice (value), std::memory_order_relaxed); return;
        case 45: mixCurve.store (toSwitch (value), std::memory_order_relaxed); return;
        default: break;
    }

    if (storeSharedParam (mod, index, value))
        return;

    storeInGroupRun (mod, index, 34, Bits, 2, value);
}

void FxLofiDelayData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxLofiDelayData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeSharedSwitches();
    moduleState.setProperty ("fx_lofidelay_mode", (int) mode.load (std::memory_order_relaxed), nullptr);
    writeSharedGroups (mod);
    writeModulatedParams (idPrefix, { "bit", "lofilp" }, mod, Bits);
}
