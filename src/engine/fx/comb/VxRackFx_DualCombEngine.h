#pragma once

#include "engine/fx/base/VxRackFx_ProcBase.h"
#include "engine/fx/comb/DualCombDelayLine.h"
#include "dsp/smoothing/DynamicSmoother.h"
#include "dsp/kernels/ToneFilter.h"

class FxDualCombData;

// The rack's dual comb filter (type 19): per channel a feedback comb (line 1)
// whose saturated, band-limited output passes a Schroeder all-pass built on
// line 2 before it is added to the input and fed back. Delay times have a
// short and a long range, glide through a 1 Hz smoother and can be modulated
// at audio rate; cross-feedback swaps the channels' loops and detunes the
// second channel.
class VxRackFx_DualCombEngine : public VxRackFx_ProcBase
{
public:
    explicit VxRackFx_DualCombEngine (FxDualCombData* model);
    ~VxRackFx_DualCombEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void clearBuffers() override { reset(); }

    // lo + exp20Curve (x) x (hi - lo) for the short (1..35 ms) or long (1..300 ms) range.
    static float baseDelayTime (float x, bool longRange) noexcept;
    // 0.3 + 0.699 x f^0.3, f clamped to 0.01..0.999999.
    static float feedbackCoefficient (float f) noexcept;
    // The all-pass coefficient 1 - (0.01 + 0.89 x tone + modulation), limited to 0.01..0.9.
    static float toneCoefficient (float tone, float modulation = 0.0f) noexcept;

    float getWetTarget() const noexcept { return wetGain.getTargetValue(); }
    float getDryTarget() const noexcept { return dryGain.getTargetValue(); }
    float getToneTarget() const noexcept { return toneRamp.getTargetValue(); }
    float getFeedbackTarget() const noexcept { return feedbackRamp.getTargetValue(); }

private:
    struct Range { float lo, hi; };

    void updateBlockParameters (int numSamples);
    void buildTimeSignal (int group, bool longRange, float* times, int channel, int numSamples) noexcept;
    void processCombs (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;
    float modulated (int group) const noexcept;

    FxDualCombData& model;
    DualCombDelayLine line1, line2;
    Range shortRange { 0.001f, 0.035f }, longRange { 0.001f, 0.3f };
    bool crossFeedback = false;
    float z[2] {}, w[2] {};
    vxdsp::ToneFilter feedbackFilter;
    vxdsp::DynamicSmoother smoother;
    LinearRamp feedbackRamp, toneRamp, wetGain, dryGain;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_DualCombEngine)
};
