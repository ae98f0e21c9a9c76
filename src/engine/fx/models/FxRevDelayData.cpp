#include "engine/fx/models/FxRevDelayData.h"

FxRevDelayData::FxRevDelayData() : FxDelayFamilyData ("fx_revdelay_")
{
    setSharedDefaults (mod);
}

void FxRevDelayData::initialise()
{
    beginSharedIds (stateType);
    parameterIds.add ("fx_revdelay_ppong");
    parameterIds.add ("fx_revdelay_mix_exp");
}

void FxRevDelayData::parameterChangedAt (int index, float value)
{
    if (! isUsableValue (value))
        return;

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 33: pingPong.store (toSwitch (value), std::memory_order_relaxed); return;
        case 34: mixCurve.store (toSwitch (value), std::memory_order_relaxed); return;
        default: break;
    }

    storeSharedParam (mod, index, value);
}

void FxRevDelayData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxRevDelayData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeSharedSwitches();
    writeSharedGroups (mod);
}
