#include "dsp/smoothing/StereoOnePoleSmoother.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vxdsp
{
namespace
{
bool sameBits (float a, float b) noexcept
{
    std::uint32_t x, y;
    std::memcpy (&x, &a, sizeof (x));
    std::memcpy (&y, &b, sizeof (y));
    return x == y;
}

// Whether all samples hold the bits of the first.
bool isConstant (const float* data, size_t numSamples) noexcept
{
    std::uint32_t first;
    std::memcpy (&first, data, sizeof (first));
    std::uint32_t differ = 0;

    for (size_t i = 1; i < numSamples; ++i)
    {
        std::uint32_t b;
        std::memcpy (&b, data + i, sizeof (b));
        differ |= b ^ first;
    }

    return differ == 0;
}

// One step from state s on input x when it leaves s as it was (the state has
// reached the value, or sits so close that the step rounds away): then every
// step on x gives this output.
bool settledStep (float x, float s, float G, float& y) noexcept
{
    const float v = (x - s) * G;
    y = s + v;
    return sameBits (y + v, s);
}
} // namespace

bool StereoOnePoleSmoother::settledOn (float left, float right, float& outLeft, float& outRight) const noexcept
{
    return settledStep (left, state0, coefficient, outLeft) && settledStep (right, state1, coefficient, outRight);
}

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
    float* const stateOf[2] = { &state0, &state1 };
    // The channels that need the recursion, with their states.
    float* channels[2] = {};
    float* states[2] = {};
    size_t numFiltered = 0;

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        const float s = *stateOf[ch];
        auto* data = block.getChannelPointer (ch);

        // A block of one value on which the state has settled: every step
        // gives the same output, so one is taken.
        float y = 0.0f;
        if (numSamples > 0 && isConstant (data, numSamples) && settledStep (data[0], s, G, y))
        {
            if (! sameBits (y, data[0]))
                std::fill (data, data + numSamples, y);
            continue;
        }

        channels[numFiltered] = data;
        states[numFiltered++] = stateOf[ch];
    }

    if (numFiltered == 2)
    {
        // Both channels in one pass: two independent recursions.
        float* left = channels[0];
        float* right = channels[1];
        float sl = *states[0], sr = *states[1];
        for (size_t i = 0; i < numSamples; ++i)
        {
            const float vl = (left[i] - sl) * G;
            const float vr = (right[i] - sr) * G;
            const float yl = sl + vl;
            const float yr = sr + vr;
            sl = yl + vl;
            sr = yr + vr;
            left[i] = yl;
            right[i] = yr;
        }
        *states[0] = sl;
        *states[1] = sr;
    }
    else if (numFiltered == 1)
    {
        float* data = channels[0];
        float s = *states[0];
        for (size_t i = 0; i < numSamples; ++i)
        {
            const float v = (data[i] - s) * G;
            const float y = s + v;
            s = y + v;
            data[i] = y;
        }
        *states[0] = s;
    }

    // Denormal-free silence; a state poisoned by a non-finite input restarts at 0.
    for (float* z : { &state0, &state1 })
        if (! (std::abs (*z) > 1.0e-8f) || ! std::isfinite (*z))
            *z = 0.0f;
}
} // namespace vxdsp
