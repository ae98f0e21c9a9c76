/*
 * Binds the formant filter's parameters and passes the vowel in use from engine to panel through a
 * value and a flag, without a lock.
 */
#include "engine/fx/models/FxFormantData.h"

FxFormantData::FxFormantData()
{
    setGroupValues (mod, { 0.0f, 1.0f, 0.5f, 0.0f });
}

void FxFormantData::initialise()
{
    bindFields (stateType, {
        ModelField::onOff ("fx_formant_onoff"),
        groupField ("fx_formant_vowel", mod, Vowel),
        groupField ("fx_formant_dw", mod, DryWet),
        groupField ("fx_formant_smth", mod, Smooth),
        groupField ("fx_formant_gain", mod, Gain),
        ModelField::choice ("fx_formant_char", character).savedFirst()
    });
}

void FxFormantData::reportVowel (int32_t vowel) noexcept
{
    currentVowel.store (vowel, std::memory_order_relaxed);
    // Raised after the value with release order, so whoever sees the flag also sees this vowel.
    vowelChanged.store (true, std::memory_order_release);
}

bool FxFormantData::takeVowel (int32_t& vowel) noexcept
{
    // Cleared before the value is read, so a report landing in between raises the flag again
    // instead of being lost.
    if (! vowelChanged.exchange (false, std::memory_order_acq_rel))
        return false;

    vowel = currentVowel.load (std::memory_order_relaxed);
    return true;
}
