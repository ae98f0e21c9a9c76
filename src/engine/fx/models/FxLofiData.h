#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// Data model of the lo-fi unit (rack type 26); its ids start with "fx_lofi_".
class FxLofiData : public FxDataModelBase
{
public:
    // The index of each modulatable parameter into `mod`.
    enum Group : int
    {
        Rate,
        Bits,
        Quality,
        HighPass,
        LowPass,
        DryWet,
        NumGroups
    };

    static constexpr const char* stateType = "AudioFX_Lofi";

    FxLofiData();
    ~FxLofiData() override = default;

    void initialise() override;

    std::atomic<int32_t> mode { 0 }; // "fx_lofi_mode"

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

    // Display values: written by the engine on the audio thread (never
    // waiting: a busy display lock skips the update for that block).
    bool publishDisplayLevels (int32_t levels) noexcept;
    bool publishDisplaySampleRate (int32_t sampleRate) noexcept;
    // Message thread: copies both values and clears the flag; false when
    // nothing changed since the last call.
    bool takeDisplay (int32_t& sampleRate, int32_t& levels);

    std::atomic<bool> displayChanged { true };
    std::atomic<int32_t> displaySampleRate { 44100 };
    std::atomic<int32_t> displayLevels { 65535 };

private:
    juce::CriticalSection displayLock;

    JUCE_DECLARE_NON_COPYABLE (FxLofiData)
};
