#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/fx/models/FxGainMeterData.h"
#include "models/FxDataModelBase.h"

// Data model of the noise gate unit (rack type 30); its ids start with "fx_ngate_".
class FxGateData : public FxDataModelBase,
                   public FxGainMeterData
{
public:
    // The index of each modulatable parameter into `mod`.
    enum Group : int
    {
        Threshold,
        Ratio,
        Range,
        Attack,
        Hold,
        Release,
        NumGroups
    };

    static constexpr const char* stateType = "AudioFX_Gate";

    FxGateData();
    ~FxGateData() override = default;

    void initialise() override;

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxGateData)
};
