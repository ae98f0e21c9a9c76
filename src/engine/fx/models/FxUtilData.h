#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// Data model of the utility unit (rack type 33); its ids start with "fx_utility_".
class FxUtilData : public FxDataModelBase
{
public:
    // The index of each modulatable parameter into `mod`.
    enum Group : int
    {
        Gain,
        Pan,
        Width,
        NumGroups
    };

    static constexpr const char* stateType = "AudioFX_Util";

    FxUtilData();
    ~FxUtilData() override = default;

    void initialise() override;

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxUtilData)
};
