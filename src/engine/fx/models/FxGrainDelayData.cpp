#include "engine/fx/models/FxGrainDelayData.h"

FxGrainDelayData::FxGrainDelayData() : FxDelayFamilyData ("fx_graindelay_")
{
    setSharedDefaults (mod);

    for (auto group : { Tune, Fine, GrainLength, PitchRandom })
        mod[group].value.store (0.5f, std::memory_order_relaxed);
}

void FxGrainDelayData::initialise()
{
    beginSharedIds (stateType);
    addModulatableIds (idPrefix, { "tune", "fine", "glen", "ptchrnd" });
    parameterIds.add ("fx_graindelay_ppong");
    parameterIds.add ("fx_graindelay_mix_exp");
}

void FxGrainDelayData::parameterChangedAt (int index, float value)
{
    if (! isUsableValue (value))
        return;

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 53: pingPong.store (toSwitch (value), std::memory_order_relaxed); return;
        case 54: mixCurve.store (toSwitch (value), std::memory_order_relaxed); return;
        default: break;
    }

    if (storeSharedParam (mod, index, value))
        return;

    storeInGroupRun (mod, index, 33, Tune, 4, value);
}

void FxGrainDelayData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxGrainDelayData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeSharedSwitches();
    writeSharedGroups (mod);
    writeModulatedParams (idPrefix, { "tune", "fine", "glen", "ptchrnd" }, mod, Tune);
}
