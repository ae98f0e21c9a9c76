#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// Data model of the envelope shaper unit (rack type 31); its ids start with "fx_envshaper_".
class FxEnvShaperData : public FxDataModelBase
{
public:
    // The index of each modulatable parameter into `mod`.
    enum Group : int
    {
        Attack,
        Sustain,
        Mix,
        NumGroups
    };

    static constexpr const char* stateType = "AudioFX_Envs";

    FxEnvShaperData();
    ~FxEnvShaperData() override = default;

    void initialise() override;

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxEnvShaperData)
};
