/*
 * Filters a block in place with a one-pole section whose state s carries on from block to block.
 * setup sets the type and coefficient but keeps s, so a change of cutoff does not restart the
 * filter.
 */
#include "dsp/kernels/TptOnePole.h"

#include <cmath>

namespace vxdsp
{

void TptOnePole::setup (double sampleRate, float cutoffHz, Mode newMode) noexcept
{
    mode = newMode;
    // A cutoff of a quarter of the rate gives g = 1 and G = 0.5.
    const auto g = (float) std::tan (juce::MathConstants<double>::pi * cutoffHz / sampleRate);
    G = g / (1 + g);
}

void TptOnePole::process (float* data, size_t numSamples) noexcept
{
    if (mode == Mode::lowPass)
    {
        for (size_t i = 0; i < numSamples; ++i)
        {
            const float v = G * (data[i] - s);
            const float y = v + s;
            s = y + v;
            data[i] = y;
        }
    }
    else
    {
        for (size_t i = 0; i < numSamples; ++i)
        {
            const float x = data[i];
            const float v = G * (x - s);
            const float y = v + s;
            s = y + v;
            data[i] = x - y;
        }
    }

    snapState();
}

void TptOnePole::snapState() noexcept
{
   #if JUCE_DSP_ENABLE_SNAP_TO_ZERO
    juce::dsp::util::snapToZero (s);
   #endif
}
} // namespace vxdsp
