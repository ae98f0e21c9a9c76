#pragma once

#include "dsp/tables/SharedSCurveTables.h"

#include <juce_dsp/juce_dsp.h>

#include <cstdint>

class EnvData;
namespace vxdsp { struct ModulatableParam; }

// One exponential-segment ADSR. Every stage is a one-pole recursion towards a
// target beyond its end point; the target ratios set the curvature. The
// running value and stage live with the caller and are passed in.
class VxADSR_base
{
public:
    enum Stage { idle = 0, attack = 1, decay = 2, sustain = 3, release = 4 };

    static constexpr float minAttackAmp = 0.0005f;
    static constexpr float maxTime = 20.0f;
    static constexpr float minDecayRelease = 0.0005f;
    static constexpr float quickReleaseSeconds = 0.05f;

    VxADSR_base();
    virtual ~VxADSR_base() = default;

    virtual void setSampleRate (const juce::dsp::ProcessSpec& spec) noexcept;
    virtual void cancelQuickRelease (bool flag) noexcept;
    virtual void startQuickRelease (bool flag, float level) noexcept;
    virtual void setAttackRate (float rate) noexcept;
    virtual void setDecayRate (float rate) noexcept;
    virtual void setReleaseRate (float rate) noexcept;
    virtual void setSustainLevel (float level) noexcept;
    virtual void setTargetRatioA (float ratio) noexcept;
    virtual void setTargetRatioDR (float ratio) noexcept;

    // Sets the stage parameters of this envelope's record of `envData` (with
    // modulation) and renders numSamples into output + firstSample.
    virtual void processBlock (float* output,
                               const juce::dsp::AudioBlock<const float>& modStore,
                               const juce::dsp::AudioBlock<const float>& sources,
                               const EnvData& envData,
                               float& value, int& stage,
                               int firstSample, int numSamples, float sampleRate) noexcept;

    virtual float getNextSample (float& value, int& stage) noexcept;

    // processBlock's stage parameters alone, without rendering.
    void updateStageParameters (const juce::dsp::AudioBlock<const float>& modStore,
                                const juce::dsp::AudioBlock<const float>& sources,
                                const EnvData& envData, float sampleRate) noexcept;

    // Whether the stage parameters read modulation sources (which may
    // include the blocks of other envelopes).
    bool readsModulation (const EnvData& envData) const noexcept;

    // Whether a block in this stage steps sample by sample: attack, decay or
    // release without a quick release.
    bool stepsPerSample (int stage) const noexcept
    {
        return ! quickReleaseActive && (stage == attack || stage == decay || stage == release);
    }

    // Renders up to four envelopes side by side, each with its parameters
    // set, from its value and stage as processBlock's stepping would.
    static void renderSideBySide (const VxADSR_base* const* envelopes, float* const* outputs,
                                  float* const* values, int* const* stages, int count, int numSamples) noexcept;
    // Runs the quick releases of up to four envelopes side by side, each
    // with its parameters set, as processBlock would.
    static void fadeSideBySide (VxADSR_base* const* envelopes, float* const* outputs, float* const* values,
                                int* const* stages, int count, int numSamples) noexcept;
    virtual float calcCoef (float rate, float targetRatio) const noexcept;

    void setEnvelopeIndex (int index) noexcept
    {
        envelopeIndex = juce::jlimit (0, 3, index);
        lastInputs.valid = false;
    }
    int getEnvelopeIndex() const noexcept { return envelopeIndex; }

    bool isQuickReleaseActive() const noexcept { return quickReleaseActive; }
    float getReleaseTimeSeconds() const noexcept { return releaseTime; }
    float getAttackTargetRatio() const noexcept { return targetRatioA; }
    float getDecayReleaseTargetRatio() const noexcept { return targetRatioDR; }
    float getSustainLevel() const noexcept { return sustainLevel; }

    // Stage time in seconds for a 0..1 parameter: min + (331^x - 1) / 330 * (max - min).
    static float stageTime (float x, float minTime, float maxTimeSeconds) noexcept;

    // Target ratio for a shape parameter: 1.9999 * E(1 - shape) + 0.0001,
    // with 1 - shape of exactly 0 taken as 100.
    static float targetRatioForShape (float shape) noexcept;

private:
    // Last inputs and result of a stage time or coefficient: the same inputs,
    // bit for bit, give the same result without the exp and log again.
    struct Memo
    {
        uint32_t a = 0, b = 0, c = 0;
        float result = 0.0f;
        bool valid = false;
    };

    // The inputs of the last updateStageParameters: the same again, bit for
    // bit, leave every stage parameter as it is. A setter forgets them.
    struct StageInputs
    {
        uint32_t sustain = 0, release = 0, decay = 0, attack = 0, rate = 0;
        bool valid = false;
    };

    float coefficient (Memo& memo, float rate, float targetRatio) const noexcept;
    static float stageTime (Memo& memo, float x, float minTime, float maxTimeSeconds) noexcept;

    float modulatedValue (const vxdsp::ModulatableParam& p,
                          const juce::dsp::AudioBlock<const float>& modStore,
                          const juce::dsp::AudioBlock<const float>& sources) const noexcept;
    float withModulation (const vxdsp::ModulatableParam& p, float value,
                          const juce::dsp::AudioBlock<const float>& modStore,
                          const juce::dsp::AudioBlock<const float>& sources) const noexcept;

    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> sCurves;

    bool quickReleaseActive = false;
    float quickReleaseUnitStep = 1000.0f;
    float releaseTime = 0.0f;
    int envelopeIndex = 0;

    float attackRate = 0.0f, decayRate = 0.0f, releaseRate = 0.0f;
    float quickReleaseStep = 0.0f;
    float attackCoef = 0.0f, decayCoef = 0.0f, releaseCoef = 0.0f;
    float sustainLevel = 1.0f;
    float targetRatioA = 0.3f, targetRatioDR = 0.3f;
    float attackBase = 0.0f, decayBase = 0.0f, releaseBase = 0.0f;
    mutable Memo attackCoefMemo, decayCoefMemo, releaseCoefMemo;
    Memo attackTimeMemo, decayTimeMemo, releaseTimeMemo;
    StageInputs lastInputs;

    JUCE_DECLARE_NON_COPYABLE (VxADSR_base)
};
