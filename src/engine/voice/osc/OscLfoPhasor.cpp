/*
 * Produces a wrapped phase ramp whose rate is smoothed once per fill, not per sample; until
 * prepare has run, fill assumes 48000 Hz.
 */
#include "engine/voice/osc/OscLfoPhasor.h"

#include <cmath>

OscLfoPhasor::OscLfoPhasor()
{
    rate.setCurrentAndTargetValue (0.1f);
}

void OscLfoPhasor::prepare (double newSampleRate) noexcept
{
    sampleRate = juce::jmax (1000.0f, (float) newSampleRate);
    inverseSampleRate = 1.0f / sampleRate;
    // At 48000 Hz this is floor (14.4) = 14 fills.
    rate.reset ((int) std::floor (sampleRate * 0.0003f));
    rate.setCurrentAndTargetValue (rate.getTargetValue());
    phase = 0.0f;
}

void OscLfoPhasor::setRate (float hz) noexcept
{
    if (! std::isfinite (hz))
        hz = 0.0f;
    if (hz != rate.getTargetValue())
        rate.setTargetValue (hz);
}

void OscLfoPhasor::restart() noexcept
{
    phase = 0.0f;
    rate.setCurrentAndTargetValue (rate.getTargetValue());
}

void OscLfoPhasor::fill (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    // Taken before the early return, so a fill that writes nothing still moves the glide on by one
    // step.
    const float r = rate.getNextValue();
    numSamples = juce::jmin (numSamples, (int) block.getNumSamples());
    if (numSamples <= 0 || block.getNumChannels() == 0)
        return;

    const float increment = r * inverseSampleRate;
    float* out = block.getChannelPointer (0);
    for (int i = 0; i < numSamples; ++i)
    {
        phase += increment;
        // floor also wraps a negative rate: -0.1 becomes 0.9.
        phase -= std::floor (phase);
        out[i] = phase;
    }
}
