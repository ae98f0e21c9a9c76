#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// Data model of the phaser unit (rack type 22); its ids start with "fx_phaser_".
class FxPhaserData : public FxDataModelBase
{
public:
    // The index of each modulatable parameter into `mod`.
    enum Group : int
    {
        Rate,
        Center,
        Feedback,
        Width,
        Mix,
        Depth,
        NumGroups
    };

    static constexpr const char* stateType = "AudioFX_Phaser";

    FxPhaserData();
    ~FxPhaserData() override = default;

    void initialise() override;

    std::atomic<int32_t> wave { 0 }; // "fx_phaser_wave"

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxPhaserData)
};
