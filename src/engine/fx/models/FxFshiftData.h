#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// Data model of the frequency shifter unit (rack type 24); its ids start with "fx_freqshift_".
class FxFshiftData : public FxDataModelBase
{
public:
    // Modulatable parameters in id-list order; the index into `mod`.
    enum Group : int
    {
        Shift,
        Sideband,
        Gain,
        DryWet,
        NumGroups
    };

    static constexpr int numParameterIds = 21;
    static constexpr const char* stateType = "AudioFX_Fshift";

    FxFshiftData();
    ~FxFshiftData() override = default;

    void initialise() override;
    void updateModulationFlags (int group, int unit) override;

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxFshiftData)
};
