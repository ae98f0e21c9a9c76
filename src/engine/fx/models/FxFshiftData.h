#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// Data model of the frequency shifter unit (rack type 24); its ids start with "fx_freqshift_".
class FxFshiftData : public FxDataModelBase
{
public:
    // The index of each modulatable parameter into `mod`.
    enum Group : int
    {
        Shift,
        Sideband,
        Gain,
        DryWet,
        NumGroups
    };

    static constexpr const char* stateType = "AudioFX_Fshift";

    FxFshiftData();
    ~FxFshiftData() override = default;

    void initialise() override;

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxFshiftData)
};
