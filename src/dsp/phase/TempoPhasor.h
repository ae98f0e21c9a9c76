#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

// Phase ramp of the arpeggiator and the tremolo/pan effect. The owner writes
// bpm, rate, phaseOffset, stereoOffset and syncEnabled directly; it sets the
// rate's current and target together, so the rate does not glide.
struct TempoPhasor
{
    bool syncEnabled = false;
    bool prepared = false;
    juce::Array<float> buffer; // scratch, block size clamped to 16..4096
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> rate { 0.1f };
    float sampleRate = 48000.0f;
    float inverseSampleRate = 1.0f / 48000.0f;
    float samplesPerBeat = 24000.0f;
    float bpm = 120.0f;
    float phase = 0.0f;
    float phaseOffset = 0.0f;
    float stereoOffset = 0.0f;

    void prepare (const juce::dsp::ProcessSpec& spec);

    // When sync is on, phase = frac (ppq * samplesPerBeat / sampleRate * rate).
    void syncToPpq (float ppq) noexcept;

    // Writes numSamples phases into channel 0 (and channel 1, offset by
    // stereoOffset, or a copy) of a one- or two-channel block. The first
    // sample is the phase before the increment.
    void renderBlock (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;
};
} // namespace vxdsp
