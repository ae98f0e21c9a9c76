/*
 * Arithmetic for delay effects: a synced note length, mix gain targets, an exponential curve, and
 * a delay line's length and memory.
 */
#include "dsp/kernels/FxDelayHelpers.h"

#include "dsp/tables/SharedCurveTables.h"

#include <cmath>

namespace vxdsp
{

namespace FxDelayHelpers
{
float delaySyncTime (int variant, float position, float reciprocalTempo) noexcept
{
    static constexpr float factors[] = { 1.875f, 3.75f, 7.5f, 15.0f, 30.0f, 60.0f, 120.0f, 240.0f };

    // Scaling by just under 8 keeps position 1 on the last entry. Position 0.5 gives 3.99995, so
    // index 3 and factor 15; at a reciprocal tempo of 1/120 that is 0.125 s.
    const float scaled = std::floor (position * 7.9999f);
    // Negated so that NaN fails too, before the cast to int.
    if (! (scaled >= 0.0f && scaled <= 7.0f))
        return 0.0f;

    float factor = factors[(int) scaled];
    if (variant == 1)
        factor *= 0.666667f;
    else if (variant == 2)
        factor *= 1.5f;

    return factor * reciprocalTempo;
}

void setMixGainsFromCurve (const SharedCurveTables& curves, float x, bool alternativeLaw,
                           LinearRamp& wetGain, LinearRamp& dryGain) noexcept
{
    if (std::isnan (x))
        x = 0.0f;
    wetGain.setTargetValue (curves.lookup (alternativeLaw ? 10 : 0, juce::jlimit (0.0f, 1.0f, x)));
    dryGain.setTargetValue (curves.lookup (0, juce::jlimit (0.0f, 1.0f, 1.0f - x)));
}

float logInterpolate (float x, float low, float high) noexcept
{
    const float e = std::log (low) + (std::log (high) - std::log (low)) * x;
    const float e2 = e * e;
    const float e3 = e2 * e;
    const float e4 = e2 * e2;
    // The denominator is the numerator with e negated, so e = 0 gives exactly 1. Both low and high
    // must be above 0 for their logarithms.
    return (e4 + 20.0f * e3 + 180.0f * e2 + 840.0f * e + 1680.0f)
         / (e4 - 20.0f * e3 + 180.0f * e2 - 840.0f * e + 1680.0f);
}

void allocDelayScratch (juce::dsp::AudioBlock<float>& block, ZeroedMemory& storage,
                        float* (&first)[2], float* (&last)[2], float* (&secondLast)[2], int n)
{
    // With n = 2 the line holds three samples, and first, secondLast and last still point to
    // different ones.
    n = juce::jmax (2, n);
    // Zeroed: a line that is never written stays out of resident memory.
    block = storage.allocateBlock (2, (size_t) n + 1);

    for (size_t ch = 0; ch < 2; ++ch)
    {
        auto* data = block.getChannelPointer (ch);
        first[ch] = data;
        last[ch] = data + n;
        secondLast[ch] = data + n - 1;
    }
}

int delayLineLength (double seconds, double sampleRate) noexcept
{
    const double n = std::nearbyint (seconds * sampleRate);
    // NaN and infinity give 4; the upper limit keeps the cast within int.
    return std::isfinite (n) ? (int) juce::jlimit (4.0, 1.0e8, n) : 4;
}
} // namespace FxDelayHelpers
} // namespace vxdsp
