#pragma once

#include "engine/fx/base/VxRackFx_ProcBase.h"
#include "dsp/smoothing/DynamicSmoother.h"
#include "dsp/kernels/ModDelayLine.h"
#include "dsp/kernels/OnePoleHighPass.h"

class FxChorusData;

// The rack's chorus (type 20): each channel is read from its own delay line
// at two taps swept by two sine LFOs of slightly different speeds; an optional
// cross term adds the other channel's high-passed, inverted wet signal.
class VxRackFx_ChorusEngine : public VxRackFx_ProcBase
{
public:
    explicit VxRackFx_ChorusEngine (FxChorusData* model);
    ~VxRackFx_ChorusEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void clearBuffers() override { reset(); }

    float getRateTarget() const noexcept { return rateRamp.getTargetValue(); }
    float getDepthTarget() const noexcept { return depthRamp.getTargetValue(); }
    float getCrossTarget() const noexcept { return crossRamp.getTargetValue(); }
    float getWetTarget() const noexcept { return wetGain.getTargetValue(); }
    float getDryTarget() const noexcept { return dryGain.getTargetValue(); }
    float getPhase (int channel) const noexcept { return phase[channel & 1]; }
    const vxdsp::OnePoleHighPass& getCrossHighPass() const noexcept { return crossHighPass; }

    // Shortest ring that holds the longest tap (1200 + 384 samples) and the
    // older sample its all-pass read needs.
    static constexpr int minimumRing = 1600;

private:
    void processPart (const juce::dsp::AudioBlock<float>& block);
    void updateParameters();
    void renderWet (const juce::dsp::AudioBlock<float>& block, int numSamples);

    FxChorusData& model;
    float rateScale = 1.0f;
    vxdsp::ModDelayLine lines[2];
    float tapState[2][2] {};
    LinearRamp rateRamp, depthRamp, crossRamp, dryGain, wetGain;
    float phase[2] {};
    juce::dsp::LookupTableTransform<float> sineTable;
    vxdsp::OnePoleHighPass crossHighPass;
    vxdsp::DynamicSmoother depthSmoother;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_ChorusEngine)
};
