#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/fx/models/FxDelayFamilyData.h"

// Data model of the grain delay unit (rack type 13); its ids start with "fx_graindelay_".
class FxGrainDelayData : public FxDelayFamilyData
{
public:
    // The index of each modulatable parameter after the shared ones into `mod`.
    enum Group : int
    {
        Tune = NumSharedGroups,
        Fine,
        GrainLength,
        PitchRandom,
        NumGroups
    };

    static constexpr const char* stateType = "AudioFX_GrainDelay";

    FxGrainDelayData();
    ~FxGrainDelayData() override = default;

    void initialise() override;

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxGrainDelayData)
};
