#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/fx/models/FxDelayFamilyData.h"

// Data model of the delay unit (rack type 10); its ids start with "fx_delay_".
class FxDelayData : public FxDelayFamilyData
{
public:
    // Only the shared modulatable groups; NumGroups sizes `mod`.
    enum Group : int
    {
        NumGroups = NumSharedGroups
    };

    static constexpr const char* stateType = "AudioFX_Delay";

    FxDelayData();
    ~FxDelayData() override = default;

    void initialise() override;

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxDelayData)
};
