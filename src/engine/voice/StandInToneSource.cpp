/*
 * Produces one sine voice from a phase that advances by a fixed amount per sample. renderBlock
 * asks currentFrequency once per call, so pitch changes take effect at the next call. startNote
 * sets the phase to 0, while changeNote keeps it and so avoids a jump in the waveform.
 */
#include "engine/voice/StandInToneSource.h"

#include "models/SynthGlobalData.h"

#include <juce_core/juce_core.h>

#include <cmath>

void StandInToneSource::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
}

void StandInToneSource::startNote (int newNote, double ratio) noexcept
{
    note = newNote;
    tuningRatio = ratio;
    phase = 0.0;
}

void StandInToneSource::changeNote (int newNote, double ratio) noexcept
{
    note = newNote;
    tuningRatio = ratio;
}

double StandInToneSource::currentFrequency (const SynthGlobalData* globalData) const noexcept
{
    double semitones = note - 69;
    double cents = 0.0;

    if (globalData != nullptr)
    {
        const float bend = globalData->pitchBendValue.load (std::memory_order_relaxed);
        const float range = bend > 0.0f ? globalData->pitchBendUp.load (std::memory_order_relaxed)
                                        : globalData->pitchBendDown.load (std::memory_order_relaxed);
        // Note 69 with the bend at 1 and an up range of 2 gives 2 semitones, about 493.9 Hz.
        semitones += globalData->transpose.load (std::memory_order_relaxed) + bend * range;
        cents = globalData->fineTune.load (std::memory_order_relaxed);
    }

    const double frequency = 440.0 * std::pow (2.0, (semitones + cents * 0.01) / 12.0) * tuningRatio;
    // A result of 0 makes renderBlock write silence.
    return std::isfinite (frequency) ? frequency : 0.0;
}

void StandInToneSource::renderBlock (float* left, float* right, int n, const SynthGlobalData* globalData) noexcept
{
    const double frequency = currentFrequency (globalData);
    // A tone at or above Nyquist would fold back; it stays silent.
    const double increment = frequency < sampleRate * 0.5 ? juce::MathConstants<double>::twoPi * frequency / sampleRate : 0.0;
    const float gain = increment > 0.0 ? level : 0.0f;

    for (int i = 0; i < n; ++i)
    {
        const float sample = gain * (float) std::sin (phase);
        left[i] = sample;
        right[i] = sample;
        phase += increment;

        // The increment is below half a turn, so one subtraction brings the phase back into range.
        if (phase >= juce::MathConstants<double>::twoPi)
            phase -= juce::MathConstants<double>::twoPi;
    }
}
