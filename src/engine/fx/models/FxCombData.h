#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// Data model of the comb filter unit (rack type 18); its ids start with "fx_comb_".
class FxCombData : public FxDataModelBase
{
public:
    // The index of each modulatable parameter into `mod`.
    enum Group : int
    {
        Rate,
        Depth,
        Stereo,
        Mix,
        Delay,
        Feedback,
        NumGroups
    };

    static constexpr const char* stateType = "AudioFX_Comb";

    FxCombData();
    ~FxCombData() override = default;

    void initialise() override;

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxCombData)
};
