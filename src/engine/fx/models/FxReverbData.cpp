#include "engine/fx/models/FxReverbData.h"

FxReverbData::FxReverbData()
{
    setGroupValues (mod, { 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 1.0f, 0.5f, 0.5f, 0.1f });
}

void FxReverbData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_reverb_onoff");
    addModulatableIds ("fx_reverb_", { "pre", "dec", "damp", "gain", "hp", "lp", "mix", "rate", "dep" });
    parameterIds.add ("fx_reverb_mix_exp");
}

void FxReverbData::parameterChangedAt (int index, float value)
{
    if (! isUsableValue (value))
        return;

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 46: mixCurve.store (toSwitch (value), std::memory_order_relaxed); return;
        default: break;
    }

    storeInGroupRun (mod, index, 1, 0, 9, value);
}

void FxReverbData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxReverbData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    writeModulatedParams ("fx_reverb_", { "pre", "dec", "damp", "gain", "hp", "lp", "mix", "rate", "dep" }, mod);
}
