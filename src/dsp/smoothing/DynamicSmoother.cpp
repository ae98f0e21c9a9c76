/*
 * Low-passes blocks of delay times through two cascaded one-pole stages per channel. prepare
 * derives the base coefficient from the rate and clears the stage states; dynamicSmoothBlock then
 * carries those states from one block to the next. It needs prepare first: at the defaults, g0 and
 * sensitivity are 0 and the output stays at the stored state.
 */
#include "dsp/smoothing/DynamicSmoother.h"

#include <cmath>

namespace vxdsp
{

void DynamicSmoother::prepare (double rate) noexcept
{
    sampleRate = std::isfinite (rate) && rate > 0.0 ? (float) rate : 44100.0f;
    samplePeriod = 1.0f / sampleRate;
    cutoff = 1.0f;
    const float g = std::tan (juce::MathConstants<float>::pi * cutoff * samplePeriod);
    g0 = 2.0f * g / (1.0f + g);
    low1[0] = low1[1] = low2[0] = low2[1] = 0.0f;
}

void dynamicSmoothBlock (DynamicSmoother& smoother, const juce::dsp::AudioBlock<float>& block) noexcept
{
    // g0 passes 1 once the cutoff exceeds a quarter of the rate; the cap keeps a stage from
    // overshooting its input.
    const float g = juce::jmin (1.0f, smoother.g0);
    const auto numChannels = juce::jmin ((size_t) 2, block.getNumChannels());
    const auto numSamples = block.getNumSamples();

    for (size_t j = 0; j < numChannels; ++j)
    {
        float a = smoother.low1[j];
        float b = smoother.low2[j];
        auto* data = block.getChannelPointer (j);

        if (smoother.sensitivity > 0.0f)
        {
            const float sense = smoother.sensitivity;
            for (size_t i = 0; i < numSamples; ++i)
            {
                // Taken before either stage moves: with g 0.1, sensitivity 0.5 and stages 0.4
                // apart, both use 0.3.
                const float c = juce::jmin (1.0f, g + sense * std::abs (a - b));
                a += c * (data[i] - a);
                b += c * (a - b);
                data[i] = b;
            }
        }
        else
        {
            for (size_t i = 0; i < numSamples; ++i)
            {
                a += g * (data[i] - a);
                b += g * (a - b);
                data[i] = b;
            }
        }

        smoother.low1[j] = a;
        smoother.low2[j] = b;
    }
}
} // namespace vxdsp
