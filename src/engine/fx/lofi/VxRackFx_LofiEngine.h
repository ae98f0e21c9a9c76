#pragma once

#include "engine/fx/base/VxRackFx_ProcBase.h"
#include "dsp/kernels/QuantiserState.h"

class FxLofiData;

// The rack's lo-fi effect (type 26): a sample-and-hold rate reducer, a
// bit-depth quantiser with a quality pre/post gain, a first-order high-pass,
// a fourth-order low-pass and a dry/wet mix.
class VxRackFx_LofiEngine : public VxRackFx_ProcBase
{
public:
    explicit VxRackFx_LofiEngine (FxLofiData* model);
    ~VxRackFx_LofiEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    float getLevelTarget() const noexcept { return levelCount.getTargetValue(); }
    float getNoiseAmount() const noexcept { return noiseAmount; }
    int getHoldRate() const noexcept { return holdRate.current; }
    int getHoldRateTarget() const noexcept { return holdRate.target; }
    float getPreGainTarget() const noexcept { return preGain.getTargetValue(); }
    float getHighPassHz() const noexcept { return highPassHz; }
    float getLowPassHz() const noexcept { return lowPassHz; }
    bool isLowPassBypassed() const noexcept { return lowPassBypassed; }

    // Levels for a bit position: 2 + 14.5 b rounded half away from 0, 2..16 bits.
    static int bitsFor (float position) noexcept;
    // Hold rate for a rate position: 100 + 44000 (20^s - 1) / 19, 100..44100.
    static int holdRateFor (float position) noexcept;

private:
    // A linear ramp of integers: the step is the integer share of the
    // distance, and the last step lands on the target.
    struct IntegerRamp
    {
        int current = 1, target = 1, step = 0, countdown = 0, length = 0;

        void setTarget (int newTarget) noexcept;
        bool isSmoothing() const noexcept { return countdown > 0; }
        void next() noexcept;
    };

    // Once per block; returns whether the dry/wet mix is needed.
    bool updateParameters();
    void holdSamples (const juce::dsp::AudioBlock<float>& block);
    void applyRamp (const juce::dsp::AudioBlock<float>& block, LinearRamp& ramp);

    FxLofiData& model;
    LinearRamp levelCount, preGain, postGain, lowPassPosition, highPassPosition, dryGain, wetGain;
    IntegerRamp holdRate;
    float noiseAmount = 0.0001f;
    int holdCounter = 0;
    const int holdPeriod = 44100;
    float held[2] {};
    float rateMin = 100.0f, rateMax = 44100.0f;

    juce::dsp::IIR::Coefficients<float>::Ptr highPassCoefficients, lowPassCoefficients;
    juce::dsp::IIR::Filter<float> highPass[2], lowPass1[2], lowPass2[2];
    bool lowPassBypassed = false;
    float highPassHz = 20.0f, lowPassHz = 20000.0f;
    static constexpr float highPassMin = 20.0f, highPassMax = 1500.0f;
    static constexpr float lowPassMin = 100.0f, lowPassMax = 21000.0f;

    vxdsp::QuantiserState quantiser;
    juce::HeapBlock<char> noiseStorage, controlStorage;
    juce::dsp::AudioBlock<float> control;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_LofiEngine)
};
