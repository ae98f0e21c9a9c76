#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/fx/models/FxGainMeterData.h"
#include "models/FxDataModelBase.h"

// Data model of the compressor unit (rack type 29); its ids start with "fx_comp_".
class FxCompData : public FxDataModelBase,
                   public FxGainMeterData
{
public:
    // The index of each modulatable parameter into `mod`.
    enum Group : int
    {
        Threshold,
        Ratio,
        Attack,
        Release,
        Gain,
        DryWet,
        NumGroups
    };

    static constexpr const char* stateType = "AudioFX_Comp";

    FxCompData();
    ~FxCompData() override = default;

    void initialise() override;

    std::atomic<bool> makeup { false }; // "fx_comp_makeup"
    std::atomic<bool> sideChain { false }; // "fx_comp_sc"

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxCompData)
};
