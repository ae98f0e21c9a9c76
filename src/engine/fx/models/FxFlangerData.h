#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// Data model of the flanger unit (rack type 21); its ids start with "fx_flanger_".
class FxFlangerData : public FxDataModelBase
{
public:
    // The index of each modulatable parameter into `mod`.
    enum Group : int
    {
        Rate,
        Depth,
        Stereo,
        Mix,
        Offset,
        Feedback,
        NumGroups
    };

    static constexpr const char* stateType = "AudioFX_Flanger";

    FxFlangerData();
    ~FxFlangerData() override = default;

    void initialise() override;

    std::atomic<bool> invert { false }; // "fx_flanger_inv"

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxFlangerData)
};
