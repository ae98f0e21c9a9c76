#pragma once

#include "engine/fx/delay/VxRackFx_DelayEngine.h"
#include "dsp/smoothing/DynamicSmoother.h"
#include "dsp/phase/LfoPhasor.h"

class FxModDelayData;

// The rack's modulated delay (type 12): the delay with a 1.6 s line whose
// times an LFO lengthens by up to 7 % (14 % with the random waveform).
class VxRackFx_ModDelayEngine : public VxRackFx_DelayEngine
{
public:
    explicit VxRackFx_ModDelayEngine (FxModDelayData* model);
    ~VxRackFx_ModDelayEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;

    float getLfoRateTarget() const noexcept { return lfo.rate.getTargetValue(); }
    float getDepthTarget() const noexcept { return depthRamp.getTargetValue(); }

    // The shape of waveform 0: 1 - |cos (pi x)|.
    static float shape (float x) noexcept;

private:
    void prepareTimeSmoother (double sampleRate) override;
    void presetTimeSmoother() override;
    void updateExtraParameters() override;
    void buildTimeBlock (int numSamples) override;

    FxModDelayData& modModel;
    vxdsp::DynamicSmoother dynamicSmoother;
    juce::dsp::LookupTableTransform<float> shapeTable;
    vxdsp::LfoPhasor lfo;
    LinearRamp rateRamp, depthRamp, randomRamp;
    int randomCounter = 0;
    int randomPeriod = 0;
    juce::Random random;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_ModDelayEngine)
};
