#pragma once

#include "engine/fx/base/VxRackFx_ProcBase.h"
#include "dsp/phase/BipolarPhasor.h"
#include "dsp/kernels/ZeroedMemory.h"

class FxGshiftData;

// The rack's grain pitch shifter (type 25): two windowed grains read a short
// delay line per channel, their read positions swept by one shared phasor
// whose rate follows the pitch ratio and the grain time.
class VxRackFx_GrainShifterEngine : public VxRackFx_ProcBase
{
public:
    explicit VxRackFx_GrainShifterEngine (FxGshiftData* model);
    ~VxRackFx_GrainShifterEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override {}

    // Pitch ratio - 1 that the block's parameters aim at.
    float getPitchTarget() const noexcept { return pitch.getTargetValue(); }
    float getGrainTarget() const noexcept { return grainSize.getTargetValue(); }
    float getGrainLength (int grain) const noexcept { return grains[grain & 1].length; }
    int getDelayLength() const noexcept { return delayLength; }
    float windowAt (float x) const noexcept { return window.processSample (x); }

    // Grain time in seconds of a smoothed grain size 0..1: 5 ms to 197 ms.
    static float grainTime (float size) noexcept { return 0.192f * size + 0.005f; }
    // Share of the way to +12 (m >= 0) or -12 (m < 0) semitones that a
    // full-depth modulation of a tune of `semitones` covers.
    static float tuneHeadroom (float semitones, float amount) noexcept;
    // The same for a value in -1..1.
    static float headroom (float value, float amount) noexcept;

    static constexpr int numGrains = 2;

private:
    struct Grain
    {
        float phaseOffset = 0.0f;
        float length = 0.0f;
        bool retrigger = true;
        int delay[2] { 1, 1 };
        float fraction[2] {};
        float cachedDelay[2] { -1.0f, -1.0f };
    };

    // Once per block; returns whether the dry/wet mix is needed.
    bool updateParameters();
    void renderGrains (const juce::dsp::AudioBlock<float>& block);

    FxGshiftData& model;
    LinearRamp dryGain, wetGain, grainSize, pitch;
    Grain grains[numGrains];
    juce::dsp::LookupTableTransform<float> window;
    juce::Random random;
    int delayLength = 10;
    vxdsp::ZeroedMemory lineStorage;
    juce::dsp::AudioBlock<float> line;
    float* lineStart[2] {};
    float* lineEnd[2] {};
    float* writePosition[2] {};
    vxdsp::BipolarPhasor phasor;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_GrainShifterEngine)
};
