#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/fx/models/FxDelayFamilyData.h"

// Data model of the reverse delay unit (rack type 11); its ids start with "fx_revdelay_".
class FxRevDelayData : public FxDelayFamilyData
{
public:
    // Only the shared modulatable groups; NumGroups sizes `mod`.
    enum Group : int
    {
        NumGroups = NumSharedGroups
    };

    static constexpr const char* stateType = "AudioFX_RevDelay";

    FxRevDelayData();
    ~FxRevDelayData() override = default;

    void initialise() override;

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxRevDelayData)
};
