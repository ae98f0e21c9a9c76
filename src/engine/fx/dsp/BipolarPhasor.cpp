/*
 * Generates a phase ramp in 0..1 that can run forwards or backwards. setFrequency keeps the sign
 * apart from the ramped speed, so a change of direction takes effect at once while the speed
 * glides over about 10 ms.
 */
#include "engine/fx/dsp/BipolarPhasor.h"

#include <cmath>

BipolarPhasor::BipolarPhasor()
{
    speed.reset (0);
    speed.setCurrentAndTargetValue (0.0f);
}

void BipolarPhasor::prepare (double rate) noexcept
{
    // Written as a negation so that NaN also falls back to 44100.
    if (! (rate > 0.0) || ! std::isfinite (rate))
        rate = 44100.0;

    sampleRate = (float) rate;
    samplePeriod = 1.0f / sampleRate;
    speed.reset ((int) std::floor (rate * 0.01));
    increment = frequency * samplePeriod;
}

void BipolarPhasor::setFrequency (float f) noexcept
{
    if (! std::isfinite (f))
        f = 0.0f;

    frequency = f;
    backwards = f < 0.0f;
    speed.setTargetValue (std::abs (f));
    increment = f * samplePeriod;
}

// Folds 1.25 to 0.25 and -0.1 to 0.9; exactly 1 is left as it is.
float BipolarPhasor::wrap (float p) noexcept
{
    if (! std::isfinite (p))
        return 0.0f;
    while (p > 1.0f)
        p -= 1.0f;
    while (p < 0.0f)
        p += 1.0f;
    return p;
}

void BipolarPhasor::fillBlock (const juce::dsp::AudioBlock<float>& block) noexcept
{
    if (block.getNumChannels() == 0)
        return;

    const auto n = block.getNumSamples();
    auto* out = block.getChannelPointer (0);

    // The phase is written before it advances, so a block starts where the last one ended.
    for (size_t i = 0; i < n; ++i)
    {
        out[i] = phase;
        const float step = speed.isSmoothing() ? (backwards ? -1.0f : 1.0f) * speed.getNextValue() * samplePeriod
                                               : increment;
        phase = wrap (phase + step);
    }

    if (block.getNumChannels() == 2)
        juce::FloatVectorOperations::copy (block.getChannelPointer (1), out, (int) n);
}
