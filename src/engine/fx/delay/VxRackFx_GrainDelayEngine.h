#pragma once

#include "engine/fx/delay/VxRackFx_DelayEngine.h"
#include "dsp/phase/BipolarPhasor.h"

class FxGrainDelayData;

// The rack's grain delay (type 13): the delay whose lines are read by two
// overlapping pitch-shifting grains, so every repeat is shifted once more.
class VxRackFx_GrainDelayEngine : public VxRackFx_DelayEngine
{
public:
    explicit VxRackFx_GrainDelayEngine (FxGrainDelayData* model);
    ~VxRackFx_GrainDelayEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;

    // Pitch ratio - 1 that the block's parameters aim at.
    float getPitchTarget() const noexcept { return pitchRamp.getTargetValue(); }
    float getGrainLengthTarget() const noexcept { return grainLengthRamp.getTargetValue(); }
    float getPhasorFrequency() const noexcept { return phasor.frequency; }
    float getLatchedLength (int grain) const noexcept { return grains[grain & 1].latchedLength; }

    // The headroom of a modulated tune: the share of the way to +12 (m >= 0)
    // or -12 (m < 0) semitones that a full-depth modulation covers.
    static float tuneHeadroom (float semitones, float amount) noexcept;

    static constexpr int numGrains = 2;

private:
    struct DelayGrain
    {
        float phaseOffset = 0.0f;
        float latchedLength = 0.0f;
        bool armed = true;
        float lastPosition = 0.0f;
        int delay[2] { 1, 1 };
        float fraction[2] {};
        float state[2] {};
        float cachedTime[2] { -1.0f, -1.0f };
    };

    void updateExtraParameters() override;
    void processDelayLine (const juce::dsp::AudioBlock<float>& block) override;
    float feedbackScale() const noexcept override { return 1.15f; }

    FxGrainDelayData& grainModel;
    LinearRamp grainLengthRamp, pitchRamp;
    DelayGrain grains[numGrains];
    juce::dsp::LookupTableTransform<float> grainWindow;
    juce::HeapBlock<char> phaseStorage;
    juce::dsp::AudioBlock<float> phaseBlock;
    vxdsp::BipolarPhasor phasor;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_GrainDelayEngine)
};
