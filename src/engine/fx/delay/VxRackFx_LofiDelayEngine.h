#pragma once

#include "engine/fx/delay/VxRackFx_DelayEngine.h"
#include "dsp/kernels/QuantiserState.h"
#include "dsp/kernels/SvfLowPass.h"

class FxLofiDelayData;

// The rack's lo-fi delay (type 14): the delay with a 1.6 s line whose wet
// signal passes a bit-depth reducer and a two-pole low-pass on the way out.
class VxRackFx_LofiDelayEngine : public VxRackFx_DelayEngine
{
public:
    explicit VxRackFx_LofiDelayEngine (FxLofiDelayData* model);
    ~VxRackFx_LofiDelayEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;

    float getLevelTarget() const noexcept { return bitRamp.getTargetValue(); }
    float getNoiseAmplitude() const noexcept { return noiseAmplitude; }
    float getLofiCutoff() const noexcept { return lowPass.cutoff; }
    bool wasQuantising() const noexcept { return quantised; }

    // Bits for a bit-depth position: 14.5 x v + 2 rounded half to even, 2..16.
    static int bitsFor (float position) noexcept;

private:
    void updateExtraParameters() override;
    void processWet (const juce::dsp::AudioBlock<float>& block) override;

    FxLofiDelayData& lofiModel;
    LinearRamp bitRamp, lofiLowPassRamp;
    float noiseAmplitude = 0.0001f;
    float lofiLowPassMin = 500.0f, lofiLowPassMax = 19000.0f;
    vxdsp::QuantiserState quantiser;
    juce::HeapBlock<char> noiseStorage;
    vxdsp::SvfLowPass lowPass;
    bool quantised = false;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_LofiDelayEngine)
};
