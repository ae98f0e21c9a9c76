#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/fx/models/FxDelayFamilyData.h"

// Data model of the lo-fi delay unit (rack type 14); its ids start with "fx_lofidelay_".
class FxLofiDelayData : public FxDelayFamilyData
{
public:
    // The index of each modulatable parameter after the shared ones into `mod`.
    enum Group : int
    {
        Bits = NumSharedGroups,
        LofiLowPass,
        NumGroups
    };

    static constexpr const char* stateType = "AudioFX_LofiDelay";

    FxLofiDelayData();
    ~FxLofiDelayData() override = default;

    void initialise() override;

    std::atomic<int32_t> mode { 0 }; // "fx_lofidelay_mode"

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxLofiDelayData)
};
