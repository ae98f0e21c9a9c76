#include "dsp/smoothing/StereoOnePoleSmoother.h"

#include <cmath>

namespace vxdsp
{

void StereoOnePoleSmoother::setup (double newSampleRate, float newCutoff) noexcept
{
    sampleRate = (float) newSampleRate;
    period = sampleRate > 0.0f ? 1.0f / sampleRate : 0.0f;
    cutoff = newCutoff;
    updateCoefficient();
}

void StereoOnePoleSmoother::updateCoefficient() noexcept
{
    // The tangent's argument stays below pi/2 (cutoff below Nyquist), so the
    // filter can never become unstable whatever the owner asks for.
    constexpr float maxArgument = 1.5707f;
    const float argument = juce::jlimit (0.0f, maxArgument, 2.0f * juce::MathConstants<float>::pi * cutoff * period * 0.5f);
    const float g = std::tan (std::isnan (argument) ? 0.0f : argument) * (2.0f * sampleRate) * period * 0.5f;
    coefficient = std::isfinite (g) && g >= 0.0f ? g / (1.0f + g) : 0.0f;
}

void StereoOnePoleSmoother::process (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
{
    process (context.getOutputBlock());
}

void StereoOnePoleSmoother::process (const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numChannels = juce::jmin ((size_t) 2, block.getNumChannels());
    const auto numSamples = block.getNumSamples();
    const float G = coefficient;

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        float& z = ch == 0 ? state0 : state1;
        float s = z;
        auto* data = block.getChannelPointer (ch);

        for (size_t i = 0; i < numSamples; ++i)
        {
            const float v = (data[i] - s) * G;
            const float y = s + v;
            s = y + v;
            data[i] = y;
        }

        z = s;
    }

    // Denormal-free silence; a state poisoned by a non-finite input restarts at 0.
    for (float* z : { &state0, &state1 })
        if (! (std::abs (*z) > 1.0e-8f) || ! std::isfinite (*z))
            *z = 0.0f;
}
} // namespace vxdsp
