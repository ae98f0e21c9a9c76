#pragma once

#include <memory>

#include "engine/fx/base/VxRackFx_ProcBase.h"
#include "dsp/kernels/ToneFilter.h"

class FxOdDistData;

// The rack's overdrive/distortion (type 28): a tilt pre filter, a drive gain,
// one of two waveshapers at eight times the sample rate, a tilt post filter,
// output gain and dry/wet.
class VxRackFx_OdDistEngine : public VxRackFx_ProcBase
{
public:
    explicit VxRackFx_OdDistEngine (FxOdDistData* model);
    ~VxRackFx_OdDistEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override {}

    // The overdrive curve on one sample: u - 0.33 u^3, u = clamp (x + 0.03, +-0.38).
    static float shapeOverdrive (float x) noexcept;
    // The overdrive curve in place over the first numSamples of every channel.
    static void shapeOverdriveBlock (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;

    // Input gain of a drive position in a mode (0 overdrive, 1 distortion).
    static float driveGain (float drive, int mode) noexcept;

    const vxdsp::ToneFilter& getPreFilter() const noexcept { return preFilter; }
    const vxdsp::ToneFilter& getPostFilter() const noexcept { return postFilter; }
    int getLatencySamples() const noexcept;

private:
    void updateParameters();
    void updateTilt (LinearRamp& ramp, vxdsp::ToneFilter& filter, float value) noexcept;

    FxOdDistData& model;
    float highestFrequency = 22050.0f;
    LinearRamp drive, preTilt, postTilt, outputGain, dryGain, wetGain;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    vxdsp::ToneFilter preFilter, postFilter;
    bool mixNeeded = false;

    static constexpr float lowPassMin = 300.0f, lowPassMax = 19000.0f;
    static constexpr float highPassMin = 25.0f, highPassMax = 1500.0f;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_OdDistEngine)
};
