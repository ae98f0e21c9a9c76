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

    // Large steps leave too few in each range for runs to pay.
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

    // Below twice the increment a range holds too few steps to pay.
    const float firstFit = 2.0f * inc;

    int i = 0;
    while (i < numSamples)
    {
        p = step (p);
        if constexpr (write)
            phaseOut[i] = p;
        ++i;
        if (i + 4 > numSamples || ! (p >= smallestNormal && p >= firstFit))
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

        // p + k r is exact while it stays below the limit, and is below it
        // exactly when the k-th step stays in the range: the steps up to the
        // last that does (or to the end) are p + r, p + 2 r, ... at once.
        // k r is a multiple of the spacing below twice base, so exact.
        const int left = numSamples - i;
        const float room = (limit - p) / r;
        int k = room < (float) left ? (room > 0.0f ? (int) room : 0) : left;
        while (k > 0 && ! (p + (float) k * r < limit))
            --k;
        while (k < left && p + (float) (k + 1) * r < limit)
            ++k;

        if constexpr (write)
        {
            // Whole groups of eight, the last of which may run past the
            // range: the steps after it write those samples again.
            const __m128 steps = _mm_mul_ps (_mm_set1_ps (r), multiples);
            const __m128 stepsAhead = _mm_add_ps (steps, _mm_set1_ps (4.0f * r));
            const __m128 r8 = _mm_set1_ps (8.0f * r);
            __m128 start = _mm_set1_ps (p);
            const int groups = std::min ((k + 7) / 8, (numSamples - i) / 8);
            float* out = phaseOut + i;
            for (int g = 0; g < groups; ++g, out += 8)
            {
                _mm_storeu_ps (out, _mm_add_ps (start, steps));
                _mm_storeu_ps (out + 4, _mm_add_ps (start, stepsAhead));
                start = _mm_add_ps (start, r8);
            }
            for (int j = 8 * groups; j < k; ++j)
                phaseOut[i + j] = p + (float) (j + 1) * r;
        }

        p += (float) k * r;
        i += k;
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
