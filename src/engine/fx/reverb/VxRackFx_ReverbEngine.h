/*
 * Holds a serial reverb chain together with the ramps for its gains and cutoffs. process() and
 * advanceIdle() share updateParameters(), which carries the model's values to the units. The gain
 * getters return ramp targets, so they show where a glide will end rather than where it is.
 */
#pragma once

#include "engine/fx/base/VxRackFx_ProcBase.h"
#include "dsp/kernels/ToneFilter.h"
#include "engine/fx/reverb/DattoroDiffuser.h"
#include "engine/fx/reverb/DattoroTank.h"

class FxReverbData;

// The rack's plate reverb (type 32): pre-delay and diffuser, a figure-eight
// tank, a tone filter, an output gain of 0 to +12 dB and a dry/wet blend.
class VxRackFx_ReverbEngine : public VxRackFx_ProcBase
{
public:
    explicit VxRackFx_ReverbEngine (FxReverbData* model);
    ~VxRackFx_ReverbEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void clearBuffers() override { reset(); }
    void advanceIdle (int numSamples) noexcept override;

    const DattoroTank& getTank() const noexcept { return tank; }
    const DattoroDiffuser& getDiffuser() const noexcept { return diffuser; }
    // Section 0 is the high-pass and 1 the low-pass; the mask maps other indices onto these two.
    float getCutoff (int section) const noexcept { return toneFilter.cutoff[section & 1]; }
    float getWetTarget() const noexcept { return wetGain.getTargetValue(); }
    float getDryTarget() const noexcept { return dryGain.getTargetValue(); }
    float getOutputGainTarget() const noexcept { return outputGain.getTargetValue(); }

private:
    void updateParameters();
    float modulatedValue (int group) const noexcept;

    DattoroTank tank;
    DattoroDiffuser diffuser;
    vxdsp::ToneFilter toneFilter;
    static constexpr float lowPassMin = 300.0f, lowPassMax = 19900.0f;
    static constexpr float highPassMin = 20.0f, highPassMax = 1300.0f;
    // Half the sample rate, set by prepare() and used to cap the low-pass cutoff.
    float lowPassCeiling = 22050.0f;
    LinearRamp highPassRamp, lowPassRamp, dryGain, wetGain;
    LinearRamp outputGain;
    // Held by reference, so it must outlive the engine.
    FxReverbData& model;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_ReverbEngine)
};
