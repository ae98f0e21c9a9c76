#include "dsp/phase/SteadyPhaseRamp.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vxdsp
{
namespace
{
// With write false phaseOut is not touched: only the phase moves on, step
// for step as the ramp it would write.
template <bool write>
void steadyPhaseRamp (float* phaseOut, float inc, float& phase, int numSamples) noexcept
{
    // From +0 on no sum is -0.
    float p = phase + 0.0f;
    auto step = [inc] (float x) noexcept
    {
        const float sum = x + inc;
        return sum >= 1.0f ? sum - 1.0f : sum;
    };

    // Large steps leave too few in each range for runs of four to pay.
    if (inc >= 1.0f / 48.0f)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            p = step (p);
            if constexpr (write)
                phaseOut[i] = p;
        }
        phase = p;
        return;
    }

    constexpr float smallestNormal = 1.17549435e-38f;
    const __m128 multiples = _mm_setr_ps (1.0f, 2.0f, 3.0f, 4.0f);

    // Below twice the increment, and in the rest of a range after a run of
    // fours, four more steps cannot fit.
    const float firstFit = 2.0f * inc;
    float tailFrom = 2.0f, tailTo = 0.0f;

    int i = 0;
    while (i < numSamples)
    {
        p = step (p);
        if constexpr (write)
            phaseOut[i] = p;
        ++i;
        if (i + 4 > numSamples || ! (p >= smallestNormal && p >= firstFit) || (p >= tailFrom && p < tailTo))
            continue;

        // Within [base, 2 base), the range of p, a step that stays in it adds
        // inc rounded to the spacing u of that range: r = (base + inc) - base,
        // the same for every start unless inc lies half-way between two
        // multiples of u (rounding to even then depends on the start).
        uint32_t bits;
        std::memcpy (&bits, &p, sizeof (bits));
        bits &= 0x7f800000u;
        float base;
        std::memcpy (&base, &bits, sizeof (base));
        if (! (inc < base))
            continue;
        const float limit = 2.0f * base;
        const float r = (base + inc) - base;
        const float halfSpacing = base * 0x1p-24f;
        if (std::abs (inc - r) == halfSpacing)
            continue;

        // p + k r is exact while it stays below the limit.
        const float r4 = 4.0f * r;

        if constexpr (! write)
        {
            // The runs of eight and then four below stop at the last run of
            // four that fits both the samples and the range: taken at once.
            // k r4 is a multiple of the range's spacing below twice base, so
            // exact, and p + k r4 is below the limit exactly when it fits.
            const int runs = (numSamples - i) / 4;
            const float room = (limit - p) / r4;
            int k = room < (float) runs ? std::max (0, (int) room) : runs;
            while (k > 0 && ! (p + (float) k * r4 < limit))
                --k;
            while (k < runs && p + (float) (k + 1) * r4 < limit)
                ++k;
            p += (float) k * r4;
            i += 4 * k;
            tailFrom = p;
            tailTo = limit;
            continue;
        }

        const __m128 steps = _mm_mul_ps (_mm_set1_ps (r), multiples);
        const float r8 = 8.0f * r;
        const __m128 stepsAhead = _mm_add_ps (steps, _mm_set1_ps (r4));
        while (i + 8 <= numSamples && p + r8 < limit)
        {
            if constexpr (write)
            {
                const __m128 start = _mm_set1_ps (p);
                _mm_storeu_ps (phaseOut + i, _mm_add_ps (start, steps));
                _mm_storeu_ps (phaseOut + i + 4, _mm_add_ps (start, stepsAhead));
            }
            p += r8;
            i += 8;
        }
        while (i + 4 <= numSamples && p + r4 < limit)
        {
            if constexpr (write)
                _mm_storeu_ps (phaseOut + i, _mm_add_ps (_mm_set1_ps (p), steps));
            p += r4;
            i += 4;
        }
        tailFrom = p;
        tailTo = limit;
    }

    phase = p;
}
} // namespace

void fillSteadyPhaseRamp (float* phaseOut, float inc, float& phase, int numSamples) noexcept
{
    steadyPhaseRamp<true> (phaseOut, inc, phase, numSamples);
}

void advanceSteadyPhaseRamp (float inc, float& phase, int numSamples) noexcept
{
    steadyPhaseRamp<false> (nullptr, inc, phase, numSamples);
}
} // namespace vxdsp
