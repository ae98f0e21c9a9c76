#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// Data model of the dual comb filter unit (rack type 19); its ids start with "fx_dualcomb_".
class FxDualCombData : public FxDataModelBase
{
public:
    // The index of each modulatable parameter into `mod`.
    enum Group : int
    {
        Delay1,
        Delay2,
        Feedback,
        Tone,
        Mix,
        NumGroups
    };

    static constexpr const char* stateType = "AudioFX_Dcomb";

    FxDualCombData();
    ~FxDualCombData() override = default;

    void initialise() override;

    std::atomic<bool> delay1Long { false }; // "fx_dualcomb_delay1long"
    std::atomic<bool> delay2Long { false }; // "fx_dualcomb_delay2long"
    std::atomic<bool> crossFeedback { false }; // "fx_dualcomb_xfb"

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxDualCombData)
};
