#include "engine/fx/models/FxDelayData.h"

FxDelayData::FxDelayData() : FxDelayFamilyData ("fx_delay_")
{
    setSharedDefaults (mod);
}

void FxDelayData::initialise()
{
    beginSharedIds (stateType);
    parameterIds.add ("fx_delay_ppong");
    parameterIds.add ("fx_delay_mix_exp");
}

void FxDelayData::parameterChangedAt (int index, float value)
{
    if (! isUsableValue (value))
        return;

    switch (index)
    {
        case 0:
            storeOnOff (value);
            needsReset.store (true, std::memory_order_release);
            return;
        case 33: pingPong.store (toSwitch (value), std::memory_order_relaxed); return;
        case 34: mixCurve.store (toSwitch (value), std::memory_order_relaxed); return;
        default: break;
    }

    storeSharedParam (mod, index, value);
}

void FxDelayData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxDelayData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeSharedSwitches();
    writeSharedGroups (mod);
}
