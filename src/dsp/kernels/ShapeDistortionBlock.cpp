#include "dsp/kernels/ShapeDistortionBlock.h"

#include <cmath>

namespace vxdsp
{

float shapeDistortionSample (float x, float mix) noexcept
{
    using Fast = juce::dsp::FastMathApproximations;
    constexpr float pi = juce::MathConstants<float>::pi;

    const float y = 3.0f * x;
    const float ay = std::abs (y);
    const float a = (pi * 0.25f - (ay * 0.0663f + 0.2447f) * (ay - 1.0f)) * y;

    const float w = 1.5f * Fast::exp (-4.0f * x * x);

    // The rational sine is applied without range reduction on purpose: past
    // +-pi it keeps folding the curve rather than following a sine.
    const float s1 = Fast::sin (8.0f * pi * x);
    const float s2 = Fast::sin (9.0f * pi * x);

    const float out = (a * (1.0f - w) + s1 * w) * (1.0f - mix) + s2 * mix;

    if (! (out >= -0.26f))
        return -0.26f;
    return out > 0.26f ? 0.26f : out;
}

void shapeDistortionBlock (const juce::dsp::AudioBlock<float>& block, float mix, int numSamples) noexcept
{
    const auto count = (size_t) juce::jlimit (0, (int) block.getNumSamples(), numSamples);

    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* data = block.getChannelPointer (ch);
        for (size_t i = 0; i < count; ++i)
            data[i] = shapeDistortionSample (data[i], mix);
    }
}
} // namespace vxdsp
