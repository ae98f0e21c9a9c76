#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

// A phase accumulator in 0..1 that runs forwards for a positive frequency and
// backwards for a negative one; a change of speed glides over 10 ms.
struct BipolarPhasor
{
    using LinearRamp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    float sampleRate = 44100.0f;
    float samplePeriod = 1.0f / 44100.0f;
    float phase = 0.0f;
    float frequency = 0.0f;
    float increment = 0.0f;
    bool backwards = false;
    LinearRamp speed; // |frequency|

    BipolarPhasor();

    // Rate, period, a glide of floor (0.01 x rate) samples and the increment;
    // the phase is kept.
    void prepare (double rate) noexcept;

    // A non-finite frequency counts as 0.
    void setFrequency (float f) noexcept;

    // Writes the phase before each advance into channel 0 (and copies it into
    // channel 1 of a two-channel block).
    void fillBlock (const juce::dsp::AudioBlock<float>& block) noexcept;
    void fillBlock (const juce::dsp::ProcessContextReplacing<float>& context) noexcept { fillBlock (context.getOutputBlock()); }

    // Brings a phase back into 0..1 (1 itself stays); not-a-number becomes 0.
    static float wrap (float p) noexcept;
};
} // namespace vxdsp
