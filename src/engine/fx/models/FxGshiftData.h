#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// Data model of the grain pitch shifter unit (rack type 25); its ids start with "fx_grainshift_".
class FxGshiftData : public FxDataModelBase
{
public:
    // The index of each modulatable parameter into `mod`.
    enum Group : int
    {
        Tune,
        Fine,
        PitchRandom,
        Grain,
        DryWet,
        NumGroups
    };

    static constexpr const char* stateType = "AudioFX_Gshift";

    FxGshiftData();
    ~FxGshiftData() override = default;

    void initialise() override;

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxGshiftData)
};
