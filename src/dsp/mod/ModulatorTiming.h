#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include "dsp/tables/SharedCurveTables.h"
#include "dsp/phase/TempoSync.h"

#include <cmath>

namespace vxdsp
{

// Small timing rules shared by the modulator engines.

// Samples to wait after a retriggered note start: delay^6 x 10 s, none at
// 0.0001 and below.
inline int retriggerDelaySamples (float delay, double sampleRate) noexcept
{
    if (! (delay > 0.0001f) || ! (sampleRate > 0.0))
        return 0;

    const double samples = std::round (std::pow ((double) juce::jmin (delay, 1.0f), 6.0) * 10.0 * sampleRate);
    return (int) juce::jmin (samples, (double) (1 << 30));
}

// The fade-in after a retriggered note start: a linear ramp from 0 to 1 over
// fade^6 x 10 s (truncated to samples). At 0.0001 and below the gain is 0
// and does not ramp (it is not applied); a ramp of no samples gives 1.
inline void startFadeIn (juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& gain, float fade,
                         double sampleRate) noexcept
{
    gain.setCurrentAndTargetValue (0.0f);

    if (! (fade > 0.0001f) || ! (sampleRate > 0.0))
        return;

    const double steps = std::floor (std::pow ((double) juce::jmin (fade, 1.0f), 6.0) * 10.0 * sampleRate);

    if (steps <= 0.0)
    {
        gain.setCurrentAndTargetValue (1.0f);
        return;
    }

    gain.reset ((int) juce::jmin (steps, (double) (1 << 30)));
    gain.setCurrentAndTargetValue (0.0f);
    gain.setTargetValue (1.0f);
}

// Multiplies the samples by the fade-in gain while it ramps.
inline void applyFadeIn (juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& gain, float* samples,
                         int numSamples) noexcept
{
    for (int i = 0; i < numSamples && gain.isSmoothing(); ++i)
        samples[i] *= gain.getNextValue();
}

// Free rate of the step sequencer and the multi-point envelope:
// (108^knob - 1) / 107 x 9.95 + 0.05 Hz.
inline float stepClockRate (float knob) noexcept
{
    return (std::pow (108.0f, knob) - 1.0f) / 107.0f * 9.95f + 0.05f;
}

// A rate that is not finite becomes 1e-7 Hz; the phasor gets its magnitude.
inline float finiteRate (float hz) noexcept
{
    return std::isfinite (hz) ? std::abs (hz) : 1.0e-7f;
}

// Rate of the LFO and the sample-and-hold: a synced note length at the tempo,
// or curve 4 of the knob over 0.01..20 Hz; never negative or non-finite.
inline float lfoStyleRate (int sync, float knob, float bpm, const SharedCurveTables& curves) noexcept
{
    const float rate = sync > 0
                           ? tempoSyncRate (knob, tempoSyncTypeForSync (sync), bpm)
                           : curves.lookup (4, juce::jlimit (0.0f, 1.0f, std::isfinite (knob) ? knob : 0.0f)) * 19.99f + 0.01f;
    return finiteRate (std::abs (rate));
}
} // namespace vxdsp
