#pragma once

#include <juce_dsp/juce_dsp.h>

#include "engine/fx/reverb/ModulatedAllpass.h"
#include "engine/fx/reverb/ReverbAllpass.h"
#include "engine/fx/reverb/TankDelayLine.h"
#include "engine/fx/reverb/TankModDelayLine.h"
#include "dsp/phase/LfoPhasor.h"

// The reverb's figure-eight tank: two cross-coupled branches of a swept
// all-pass, a tapped delay, a damping low-pass, a second all-pass and an
// LFO-read delay, with the stereo output tapped from both branches. All
// lengths are sample counts, the same at every rate.
class DattoroTank : public juce::dsp::ProcessorBase
{
public:
    using LinearRamp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    DattoroTank();
    ~DattoroTank() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    // Moves the LFOs, the swept all-passes and the per-block ramps over
    // numSamples samples that are not computed.
    void advance (int numSamples) noexcept;

    // Loop gain target 0.889 x^0.4 + 0.11.
    void setDecay (float x) noexcept;
    // Damping target (8^(1 - h) - 1) / 7 through a Pade exp.
    void setDamping (float h) noexcept;
    // LFO rate target 0.08 + 7.92 exp20 (x) Hz and depth target y.
    void setModulation (float rate, float depth) noexcept;
    void updateDampingFilter() noexcept;

    float getDecayTarget() const noexcept { return decayRamp.getTargetValue(); }
    float getDampingTarget() const noexcept { return dampingRamp.getTargetValue(); }
    float getLfoRateTarget() const noexcept { return lfoRateRamp.getTargetValue(); }
    float getLfoDepthTarget() const noexcept { return lfoDepthRamp.getTargetValue(); }
    float getDampingCutoff() const noexcept { return dampingCutoff; }

    static float dampingValue (float h) noexcept;

private:
    // The block's start: ramps, and the two LFO blocks of numSamples, shaped
    // and scaled by the depth when they are to be used.
    void runModulation (int numSamples, bool shaped) noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    ReverbAllpass secondA, secondB;
    ModulatedAllpass firstA, firstB;
    TankDelayLine lineA1, lineB1;
    TankModDelayLine lineA2, lineB2;
    float dampingRate = 44100.0f, dampingPeriod = 1.0f / 44100.0f;
    float dampingState[2] {};
    float dampingG = 0.0f;
    float dampingCutoff = 8000.0f;
    float u = 0.0f, v = 0.0f;
    juce::dsp::LookupTableTransform<float> lfoShape;
    vxdsp::LfoPhasor lfo1, lfo2;
    juce::HeapBlock<char> lfoStorage;
    juce::dsp::AudioBlock<float> lfoBlock;
    LinearRamp decayRamp, dampingRamp, lfoRateRamp, lfoDepthRamp;
};
