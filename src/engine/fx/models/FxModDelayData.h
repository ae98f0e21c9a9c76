#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/fx/models/FxDelayFamilyData.h"

// Data model of the modulated delay unit (rack type 12); its ids start with "fx_moddelay_".
class FxModDelayData : public FxDelayFamilyData
{
public:
    // The index of each modulatable parameter after the shared ones into `mod`.
    enum Group : int
    {
        ModRate = NumSharedGroups,
        ModDepth,
        NumGroups
    };

    static constexpr const char* stateType = "AudioFX_ModDelay";

    FxModDelayData();
    ~FxModDelayData() override = default;

    void initialise() override;

    std::atomic<int32_t> modWave { 0 }; // "fx_moddelay_mwave"

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxModDelayData)
};
