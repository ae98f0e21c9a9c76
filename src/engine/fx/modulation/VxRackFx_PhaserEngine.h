#pragma once

#include "engine/fx/base/VxRackFx_ProcBase.h"
#include "dsp/kernels/TwoPole_Alp.h"
#include "dsp/phase/LfoPhasor.h"

class FxPhaserData;

// The rack's phaser (type 22): two swept second-order all-pass stages per
// channel with a saturated, band-limited feedback loop; the right channel's
// LFO runs at a phase offset from the left one.
class VxRackFx_PhaserEngine : public VxRackFx_ProcBase
{
public:
    explicit VxRackFx_PhaserEngine (FxPhaserData* model);
    ~VxRackFx_PhaserEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void clearBuffers() override { reset(); }

    float getLfoRateTarget() const noexcept { return lfo.rate.getTargetValue(); }
    float getCenterTarget() const noexcept { return centerRamp.getTargetValue(); }
    float getDepthTarget() const noexcept { return depthRamp.getTargetValue(); }
    float getFeedbackTarget() const noexcept { return feedbackRamp.getTargetValue(); }
    float getWidthTarget() const noexcept { return widthRamp.getTargetValue(); }
    float getWetTarget() const noexcept { return wetGain.getTargetValue(); }
    float getDryTarget() const noexcept { return dryGain.getTargetValue(); }
    float getFeedbackSample (int channel) const noexcept { return feedback[channel & 1]; }

    // s / sqrt (s^2 + 1) with the square root taken from the float's bits.
    static float softSaturate (float s) noexcept;

    static constexpr float lowestFrequency = 80.0f;
    static constexpr float highestFrequency = 6500.0f;

private:
    void processPart (const juce::dsp::AudioBlock<float>& block);
    void updateParameters();
    void renderWet (const juce::dsp::AudioBlock<float>& block, int numSamples);

    FxPhaserData& model;
    LinearRamp ratePosition, centerRamp, depthRamp, widthRamp, feedbackRamp, dryGain, wetGain;
    vxdsp::TwoPole_Alp<float> stages[2];
    float feedback[2] {};
    juce::dsp::LookupTableTransform<float> shapeTable;
    vxdsp::LfoPhasor lfo;
    juce::HeapBlock<float> centerBlock;
    int centerBlockSize = 0;
    float highPassG = 0.0f, lowPassG = 0.0f;
    float highPassState[2] {}, lowPassState[2] {};
    float sweepLimit = 18000.0f;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_PhaserEngine)
};
