#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// Data model of the clipper unit (rack type 27); its ids start with "fx_clip_".
class FxClipData : public FxDataModelBase
{
public:
    // The index of each modulatable parameter into `mod`.
    enum Group : int
    {
        Threshold,
        Output,
        DryWet,
        NumGroups
    };

    static constexpr const char* stateType = "AudioFX_Clip";

    FxClipData();
    ~FxClipData() override = default;

    void initialise() override;

    std::atomic<int32_t> mode { 0 }; // "fx_clip_mode"

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

    // Curve display, exchanged without a lock.
    std::atomic<bool> displayChanged { true };
    std::atomic<int32_t> displayMode { 0 };
    std::atomic<float> displayRange { 1.0f };

private:
    JUCE_DECLARE_NON_COPYABLE (FxClipData)
};
