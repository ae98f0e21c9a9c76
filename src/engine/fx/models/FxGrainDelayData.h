#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/fx/models/FxDelayFamilyData.h"

// Data model of the grain delay unit (rack type 13); its ids start with "fx_graindelay_".
class FxGrainDelayData : public FxDelayFamilyData
{
public:
    // Modulatable parameters after the shared ones, in id-list order; the index into `mod`.
    enum Group : int
    {
        Tune = NumSharedGroups,
        Fine,
        GrainLength,
        PitchRandom,
        NumGroups
    };

    static constexpr int numParameterIds = 55;
    static constexpr const char* stateType = "AudioFX_GrainDelay";

    FxGrainDelayData();
    ~FxGrainDelayData() override = default;

    void initialise() override;
    void updateModulationFlags (int group, int unit) override;

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxGrainDelayData)
};
