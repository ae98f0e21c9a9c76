#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// Data model of the formant filter unit (rack type 16); its ids start with "fx_formant_".
class FxFormantData : public FxDataModelBase
{
public:
    // The index of each modulatable parameter into `mod`.
    enum Group : int
    {
        Vowel,
        DryWet,
        Smooth,
        Gain,
        NumGroups
    };

    static constexpr const char* stateType = "AudioFX_Formant";

    FxFormantData();
    ~FxFormantData() override = default;

    void initialise() override;

    std::atomic<int32_t> character { 0 }; // "fx_formant_char"

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

    // Vowel in use, reported by the engine for the panel.
    void reportVowel (int32_t vowel) noexcept;
    // True (and the vowel) when a new vowel was reported since the last call.
    bool takeVowel (int32_t& vowel) noexcept;

    std::atomic<int32_t> currentVowel { 0 };
    std::atomic<bool> vowelChanged { true };

private:
    JUCE_DECLARE_NON_COPYABLE (FxFormantData)
};
