/*
 * Declares an in-place stereo effect whose delay and feedback state lives between blocks. prepare
 * has to size the rings before process can render, and reset clears the audio state without
 * resizing anything. The target getters report where the ramps are heading, not the gliding value
 * in use at the moment.
 */
#pragma once

#include "engine/fx/base/VxRackFx_ProcBase.h"
#include "dsp/kernels/ModDelayLine.h"
#include "dsp/kernels/ToneFilter.h"
#include "dsp/phase/LfoPhasor.h"

class FxFlangerData;

// The rack's flanger (type 21): a short delay line per channel swept by a
// triangle raised to the power 1.9, with saturated, band-limited feedback.
class VxRackFx_FlangerEngine : public VxRackFx_ProcBase
{
public:
    explicit VxRackFx_FlangerEngine (FxFlangerData* model);
    ~VxRackFx_FlangerEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void clearBuffers() override { reset(); }

    float getLfoRateTarget() const noexcept { return lfo.rate.getTargetValue(); }
    float getDepthTarget() const noexcept { return depthRamp.getTargetValue(); }
    float getOffsetTarget() const noexcept { return offsetRamp.getTargetValue(); }
    float getFeedbackTarget() const noexcept { return feedbackRamp.getTargetValue(); }
    float getStereoTarget() const noexcept { return stereoRamp.getTargetValue(); }
    float getWetTarget() const noexcept { return wetGain.getTargetValue(); }
    float getDryTarget() const noexcept { return dryGain.getTargetValue(); }
    int getRingLength() const noexcept { return lines[0].getLength(); }

private:
    void processPart (const juce::dsp::AudioBlock<float>& block);
    void updateParameters();
    void renderWet (const juce::dsp::AudioBlock<float>& block, int numSamples);

    // Bound from the constructor's pointer, which must not be null; the model is not owned and
    // must outlive the engine.
    FxFlangerData& model;
    // The longest extra delay in samples, 74.97 at 44.1 kHz; prepare recomputes it for the actual
    // rate.
    float offsetScale = 0.0017f * 44100.0f;
    vxdsp::ModDelayLine lines[2];
    float allpassState[2] {};
    LinearRamp rateRamp, depthRamp, offsetRamp, feedbackRamp, stereoRamp, dryGain, wetGain;
    juce::dsp::LookupTableTransform<float> sweepTable;
    // Each channel's last filtered feedback sample, added to its next input.
    float feedback[2] {};
    vxdsp::LfoPhasor lfo;
    vxdsp::ToneFilter tone;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_FlangerEngine)
};
