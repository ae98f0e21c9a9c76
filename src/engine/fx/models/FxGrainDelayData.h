#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// Data model of the grain delay unit (rack type 13); its ids start with "fx_graindelay_".
class FxGrainDelayData : public FxDataModelBase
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
        Tune,
        Fine,
        GrainLength,
        PitchRandom,
        NumGroups
    };

    static constexpr int numParameterIds = 55;
    static constexpr const char* stateType = "AudioFX_GrainDelay";

    FxGrainDelayData();
    ~FxGrainDelayData() override = default;

    void initialise() override;
    void parameterChanged (const juce::String& id, float value) override;
    void updateModulationFlags (int group, int unit) override;
    void writeToState() override;

    std::atomic<int32_t> syncMode { 0 }; // "fx_graindelay_sync"
    std::atomic<bool> crossFeedback { false }; // "fx_graindelay_xfb"
    std::atomic<bool> pingPong { false }; // "fx_graindelay_ppong"
    std::atomic<bool> mixCurve { false }; // "fx_graindelay_mix_exp"

    std::array<ModulatableParam, NumGroups> mod;

private:
    JUCE_DECLARE_NON_COPYABLE (FxGrainDelayData)
};
