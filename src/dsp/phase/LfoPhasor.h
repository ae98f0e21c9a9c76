#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

// Smoothed-rate phase ramp behind every modulator and the oscillators' vibrato.
// The rate glides one step per filled block over stepsToTarget blocks.
struct LfoPhasor
{
    bool syncEnabled = false;
    bool prepared = false;
    bool oneShot = false;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> rate { 0.1f };
    float sampleRate = 48000.0f;
    float inverseSampleRate = 1.0f / 48000.0f;
    float samplesPerBeat = 24000.0f;
    float bpm = 120.0f;
    float phase = 0.0f;
    float phaseOffset = 0.0f;
    float stereoOffset = 0.0f; // phase distance of the second channel of a stereo fill

    void prepare (double newSampleRate) noexcept;

    // Glides towards hz when it differs from the current target.
    void setRate (float hz) noexcept;

    // bpm floored at 10 (a non-finite tempo is ignored); recomputes samplesPerBeat.
    void setTempo (float newBpm) noexcept;

    // When sync is on, phase = frac (ppq * 60 / bpm * rate target).
    void syncToPpq (float ppq) noexcept;

    // Phase 0 and the rate jumps to its target.
    void restart() noexcept;
};

// Fills channel 0 of the block with numSamples phases (one rate glide step per
// call, even for 0 samples). The first sample already holds one increment.
// True when every phase written is known to lie in [+0, 1).
bool fillLfoPhaseBlock (LfoPhasor& phasor, const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;

// The phasor moved on as fillLfoPhaseBlock moves it, with nothing written
// to the block (which only sets how many samples it would take). Returns
// the last phase it would write, or the phasor's phase when it writes none.
float advanceLfoPhaseBlock (LfoPhasor& phasor, const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;

// The same, also giving the first phase fillLfoPhaseBlock would write (the
// phasor's phase when it writes none) and what it would return.
float advanceLfoPhaseBlock (LfoPhasor& phasor, const juce::dsp::AudioBlock<float>& block, int numSamples,
                            float& firstPhase, bool& inRange) noexcept;

// Fills the first channel of the block with n phases and, for a block of
// exactly two channels, the second channel with the same phases moved ahead
// by stereoOffset (wrapped; a copy for 0, left as it was for a negative offset).
// One rate glide step per call.
void fillStereoLfoPhaseBlock (LfoPhasor& phasor, const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;
} // namespace vxdsp
