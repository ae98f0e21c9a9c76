#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// Data model of the overdrive/distortion unit (rack type 28); its ids start with "fx_oddist_".
class FxOdDistData : public FxDataModelBase
{
public:
    // The index of each modulatable parameter into `mod`.
    enum Group : int
    {
        Drive,
        PreFilter,
        PostFilter,
        Output,
        Mix,
        NumGroups
    };

    static constexpr const char* stateType = "AudioFX_OdDist";

    FxOdDistData();
    ~FxOdDistData() override = default;

    void initialise() override;

    std::atomic<int32_t> mode { 0 }; // "fx_oddist_mode"

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxOdDistData)
};
