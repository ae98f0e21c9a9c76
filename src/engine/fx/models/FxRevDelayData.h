#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// Data model of the reverse delay unit (rack type 11); its ids start with "fx_revdelay_".
class FxRevDelayData : public FxDataModelBase
{
public:
    // Modulatable parameters in id-list order; the index into `mod`.
    enum Group : int
    {
        Time,
        LrRatio,
        Feedback,
        HighPass,
        LowPass,
        Mix,
        NumGroups
    };

    static constexpr int numParameterIds = 35;
    static constexpr const char* stateType = "AudioFX_RevDelay";

    FxRevDelayData();
    ~FxRevDelayData() override = default;

    void initialise() override;
    void parameterChanged (const juce::String& id, float value) override;
    void updateModulationFlags (int group, int unit) override;
    void writeToState() override;

    std::atomic<int32_t> syncMode { 0 }; // "fx_revdelay_sync"
    std::atomic<bool> crossFeedback { false }; // "fx_revdelay_xfb"
    std::atomic<bool> pingPong { false }; // "fx_revdelay_ppong"
    std::atomic<bool> mixCurve { false }; // "fx_revdelay_mix_exp"

    std::array<ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxRevDelayData)
};
