#pragma once

#include "engine/fx/base/VxRackFx_ProcBase.h"
#include "dsp/kernels/ModDelayLine.h"
#include "dsp/kernels/ToneFilter.h"
#include "dsp/phase/LfoPhasor.h"

class FxCombData;

// The rack's comb filter (type 18): a short stereo feedback delay swept by a
// built-in LFO (one rate, adjustable phase offset of the second channel). The
// delayed signal is fed back through tanh and a 180 Hz .. 10 kHz band limit,
// and added to the direct signal.
class VxRackFx_CombEngine : public VxRackFx_ProcBase
{
public:
    explicit VxRackFx_CombEngine (FxCombData* model);
    ~VxRackFx_CombEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void clearBuffers() override { reset(); }

    // The LFO pulse: (1 - 2 |x - 0.5|)^2.5.
    static float shape (float x) noexcept;
    // Feedback parameter (plus modulation) to the loop coefficient.
    static float feedbackCoefficient (float h) noexcept;

    float getLfoRateTarget() const noexcept { return lfo.rate.getTargetValue(); }
    float getFeedbackTarget() const noexcept { return feedbackRamp.getTargetValue(); }
    float getWetTarget() const noexcept { return wetGain.getTargetValue(); }
    float getDryTarget() const noexcept { return dryGain.getTargetValue(); }
    float getStereoOffset() const noexcept { return lfo.stereoOffset; }
    int getLineLength() const noexcept { return lines[0].getLength(); }

private:
    void updateBlockParameters();
    void processComb (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;
    float modulated (int group) const noexcept;

    FxCombData& model;
    juce::dsp::LookupTableTransform<float> shapeTable;
    vxdsp::LfoPhasor lfo;
    vxdsp::ModDelayLine lines[2];
    vxdsp::ToneFilter toneFilter;
    float pendingFeedback[2] {};
    float modSpan = 0.05f * 44100.0f;
    float delaySpan = 0.03f * 44100.0f;

    LinearRamp rateRamp, depthRamp, delayRamp, feedbackRamp, stereoRamp, wetGain, dryGain;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_CombEngine)
};
