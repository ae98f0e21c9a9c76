#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// Data model of the chorus unit (rack type 20); its ids start with "fx_chorus_".
class FxChorusData : public FxDataModelBase
{
public:
    // The index of each modulatable parameter into `mod`.
    enum Group : int
    {
        Rate,
        Depth,
        Cross,
        Mix,
        NumGroups
    };

    static constexpr const char* stateType = "AudioFX_Chorus";

    FxChorusData();
    ~FxChorusData() override = default;

    void initialise() override;

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxChorusData)
};
