#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "models/FxDataModelBase.h"

// Data model of the state-variable filter unit (rack type 15); its ids start with "fx_svf_".
class FxSvfData : public FxDataModelBase
{
public:
    // The index of each modulatable parameter into `mod`.
    enum Group : int
    {
        Cutoff,
        Resonance,
        EnvDepth,
        EnvAttack,
        EnvRelease,
        DryWet,
        NumGroups
    };

    static constexpr int maxDisplayValues = 6;
    static constexpr const char* stateType = "AudioFX_Svf";

    FxSvfData();
    ~FxSvfData() override = default;

    void initialise() override;

    std::atomic<bool> sideChain { false }; // "fx_svf_sc"
    std::atomic<int32_t> filterType { 0 }; // "fx_svf_ftype"

    std::array<vxdsp::ModulatableParam, NumGroups> mod;

    // Response display: the six biquad coefficients of the filter's current
    // setting (or an empty list); the panel takes them.
    void publishDisplayCoefficients (const juce::Array<float>& fresh);
    // Audio thread: copies count values (at most six) without allocating;
    // returns false, leaving the list as it was, when the display lock is busy.
    bool publishDisplayCoefficients (const float* values, int count) noexcept;
    // Copies the published list into dest and clears the flag; false when
    // nothing new was published.
    bool takeDisplayCoefficients (juce::Array<float>& dest);
    // Copies the published list into dest whether or not it is new, and
    // clears the flag; false when nothing has been published yet.
    bool readDisplayCoefficients (juce::Array<float>& dest);

    std::atomic<bool> displayUpdated { true };

private:
    juce::CriticalSection displayLock;
    juce::Array<float> displayCoefficients;

    JUCE_DECLARE_NON_COPYABLE (FxSvfData)
};
