#include "engine/fx/models/FxFormantData.h"

FxFormantData::FxFormantData()
{
    setGroupValues (mod, { 0.0f, 1.0f, 0.5f, 0.0f });
}

void FxFormantData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_formant_onoff");
    addModulatableIds ("fx_formant_", { "vowel", "dw", "smth", "gain" });
    parameterIds.add ("fx_formant_char");
}

void FxFormantData::parameterChangedAt (int index, float value)
{
    if (! isUsableValue (value))
        return;

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 21: character.store (toChoice (value), std::memory_order_relaxed); return;
        default: break;
    }

    storeInGroupRun (mod, index, 1, 0, 4, value);
}

void FxFormantData::updateModulationFlags (int group, int)
{
    updateGroupFlags (mod, group);
}

void FxFormantData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    moduleState.setProperty ("fx_formant_char", (int) character.load (std::memory_order_relaxed), nullptr);
    writeModulatedParams ("fx_formant_", { "vowel", "dw", "smth", "gain" }, mod);
}

void FxFormantData::reportVowel (int32_t vowel) noexcept
{
    currentVowel.store (vowel, std::memory_order_relaxed);
    vowelChanged.store (true, std::memory_order_release);
}

bool FxFormantData::takeVowel (int32_t& vowel) noexcept
{
    if (! vowelChanged.exchange (false, std::memory_order_acq_rel))
        return false;

    vowel = currentVowel.load (std::memory_order_relaxed);
    return true;
}
