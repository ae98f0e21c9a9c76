/*
 * Runs a phase up or down through 0..1 at a signed frequency. setFrequency keeps direction and
 * magnitude apart: the magnitude glides through speed, while the direction flips at once.
 * fillBlock steps the phase by the gliding speed while a glide is running and by the fixed
 * increment otherwise.
 */
#include "dsp/phase/BipolarPhasor.h"

#include <cmath>

namespace vxdsp
{

BipolarPhasor::BipolarPhasor()
{
    speed.reset (0);
    speed.setCurrentAndTargetValue (0.0f);
}

void BipolarPhasor::prepare (double rate) noexcept
{
    if (! (rate > 0.0) || ! std::isfinite (rate))
        rate = 44100.0;

    sampleRate = (float) rate;
    samplePeriod = 1.0f / sampleRate;
    // At 44100 Hz the product lies just under 441, so floor gives 440 samples. reset also ends a
    // running glide at its target.
    speed.reset ((int) std::floor (rate * (double) 0.0099999998f));
    increment = frequency * samplePeriod;
}

void BipolarPhasor::setFrequency (float f) noexcept
{
    if (! std::isfinite (f))
        f = 0.0f;

    frequency = f;
    backwards = f < 0.0f;
    speed.setTargetValue (std::abs (f));
    increment = samplePeriod * f;
}

float BipolarPhasor::wrap (float p) noexcept
{
    if (p > 1.0f)
    {
        p -= std::floor (p);
        if (p == 0.0f)
            p = 1.0f;
    }
    else if (p < 0.0f)
    {
        p -= std::floor (p);
        // A tiny negative phase such as -1e-9 rounds up to 1 when the whole turn is added.
        if (p >= 1.0f)
            p = 0.0f;
    }

    return std::isfinite (p) ? p : 0.0f;
}

void BipolarPhasor::fillBlock (const juce::dsp::AudioBlock<float>& block) noexcept
{
    if (block.getNumChannels() == 0)
        return;

    const auto n = block.getNumSamples();
    auto* out = block.getChannelPointer (0);

    if (speed.isSmoothing())
    {
        const float sign = backwards ? -1.0f : 1.0f;
        for (size_t i = 0; i < n; ++i)
        {
            out[i] = phase;
            phase = wrap (phase + sign * speed.getNextValue() * samplePeriod);
        }
    }
    else
    {
        for (size_t i = 0; i < n; ++i)
        {
            out[i] = phase;
            phase = wrap (phase + increment);
        }
    }

    if (block.getNumChannels() == 2)
        juce::FloatVectorOperations::copy (block.getChannelPointer (1), out, (int) n);
}
} // namespace vxdsp
