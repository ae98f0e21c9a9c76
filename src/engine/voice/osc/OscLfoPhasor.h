#pragma once

#include <juce_dsp/juce_dsp.h>

// Smoothed-rate phase ramp of the voice's vibrato: the rate glides to a new
// target over floor(0.0003 x sampleRate) blocks, and each fill advances the
// phase by rate / sampleRate per sample, the first sample already advanced.
class OscLfoPhasor
{
public:
    OscLfoPhasor();

    void prepare (double sampleRate) noexcept;
    void setRate (float hz) noexcept;
    void restart() noexcept;

    // Writes numSamples phases (0..1) into channel 0 of block from its start.
    void fill (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;

    float getPhase() const noexcept { return phase; }

private:
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> rate;
    float sampleRate = 48000.0f;
    float inverseSampleRate = 1.0f / 48000.0f;
    float phase = 0.0f;
};
