#include "engine/fx/models/FxFormantData.h"

FxFormantData::FxFormantData()
{
    mod[Vowel].value.store (0.0f, std::memory_order_relaxed);
    mod[DryWet].value.store (1.0f, std::memory_order_relaxed);
    mod[Smooth].value.store (0.5f, std::memory_order_relaxed);
    mod[Gain].value.store (0.0f, std::memory_order_relaxed);
}

void FxFormantData::initialise()
{
    resetModuleState (stateType);
    parameterIds.clear();
    parameterIds.add ("fx_formant_onoff");
    addModulatableIds ("fx_formant_vowel");
    addModulatableIds ("fx_formant_dw");
    addModulatableIds ("fx_formant_smth");
    addModulatableIds ("fx_formant_gain");
    parameterIds.add ("fx_formant_char");
}

void FxFormantData::parameterChanged (const juce::String& id, float value)
{
    if (! isUsableValue (value))
        return;

    const int index = parameterIds.indexOf (id);

    switch (index)
    {
        case 0: storeOnOff (value); return;
        case 21: character.store (toChoice (value), std::memory_order_relaxed); return;
        default: break;
    }

    if (index >= 1 && index < 21)
    {
        const int group = (index - 1) / 5;
        storeGroupEntry (mod[(size_t) group], group, (index - 1) % 5, value);
        return;
    }
}

void FxFormantData::updateModulationFlags (int group, int)
{
    if (juce::isPositiveAndBelow (group, (int) NumGroups))
        mod[(size_t) group].updateModulationFlags();
}

void FxFormantData::writeToState()
{
    const juce::ScopedLock sl (lock);

    if (! moduleState.isValid())
        return;

    moduleState.setProperty ("fx_formant_char", (int) character.load (std::memory_order_relaxed), nullptr);
    writeModulatedParam ("fx_formant_vowel", mod[Vowel]);
    writeModulatedParam ("fx_formant_dw", mod[DryWet]);
    writeModulatedParam ("fx_formant_smth", mod[Smooth]);
    writeModulatedParam ("fx_formant_gain", mod[Gain]);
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
