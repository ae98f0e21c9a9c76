#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// Data model of the plate reverb unit (rack type 32); its ids start with "fx_reverb_".
class FxReverbData : public FxDataModelBase
{
public:
    // The index of each modulatable parameter into `mod`.
    enum Group : int
    {
        PreDelay,
        Decay,
        Damping,
        Gain,
        HighPass,
        LowPass,
        Mix,
        Rate,
        Depth,
        NumGroups
    };

    static constexpr const char* stateType = "AudioFX_Reverb";

    FxReverbData();
    ~FxReverbData() override = default;

    void initialise() override;

    std::atomic<bool> mixCurve { false }; // "fx_reverb_mix_exp"

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxReverbData)
};
