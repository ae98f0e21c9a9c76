// The saw/pulse morph's steady stretches eight samples at a time. This file
// alone is compiled for AVX2 and is only called where the processor has it.
#include "engine/voice/osc/SawPulseMorphKernel.h"

#include <immintrin.h>

int renderSawPulseSteadyAvx2 (SawPulseMorphState& s, float* out, const float* phases, const float* increments,
                              float morph, float pulseWidth, int start, int numSamples) noexcept
{
    const __m256 width = _mm256_set1_ps (pulseWidth);
    const __m256 high = _mm256_set1_ps (morph);
    const __m256 rest = _mm256_set1_ps (1.0f - morph);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 two = _mm256_set1_ps (2.0f);
    const __m256 one = _mm256_set1_ps (1.0f);
    // Lane 7 to lane 0, the rest one lane up.
    const __m256i rotate = _mm256_setr_epi32 (7, 0, 1, 2, 3, 4, 5, 6);

    int i = start;
    while (i + 8 <= numSamples)
    {
        // Lane 0 holds the next value the following output is made of, lane
        // 7 the current value of the last output.
        __m256 carry = _mm256_setr_ps (s.next, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, s.current);
        const __m256 level = s.pulseHigh != 0 ? high : zero;

        // Eight samples without an edge: below the width while low, above
        // the increment while high (a NaN counts as an edge, as in the step).
        auto emit = [&] (__m256 phase)
        {
            const __m256 nexts = _mm256_add_ps (_mm256_add_ps (level, _mm256_mul_ps (rest, phase)), zero);
            const __m256 rotated = _mm256_permutevar8x32_ps (nexts, rotate);
            // Each output is the previous sample's next value.
            const __m256 currents = _mm256_blend_ps (rotated, carry, 0x01);
            _mm256_storeu_ps (out + i, _mm256_sub_ps (_mm256_mul_ps (two, currents), one));
            carry = rotated;
        };

        int edges = 0;
        if (s.pulseHigh == 0)
        {
            for (; i + 8 <= numSamples; i += 8)
            {
                const __m256 phase = _mm256_loadu_ps (phases + i);
                edges = _mm256_movemask_ps (_mm256_cmp_ps (phase, width, _CMP_NLT_UQ));
                if (edges != 0)
                    break;
                emit (phase);
            }
        }
        else
        {
            for (; i + 8 <= numSamples; i += 8)
            {
                const __m256 phase = _mm256_loadu_ps (phases + i);
                edges = _mm256_movemask_ps (_mm256_cmp_ps (phase, _mm256_loadu_ps (increments + i), _CMP_NGT_UQ));
                if (edges != 0)
                    break;
                emit (phase);
            }
        }

        s.next = _mm256_cvtss_f32 (carry);
        s.current = _mm_cvtss_f32 (_mm_shuffle_ps (_mm256_extractf128_ps (carry, 1), _mm256_extractf128_ps (carry, 1),
                                                   _MM_SHUFFLE (3, 3, 3, 3)));
        if (edges == 0)
            break;

        // Sample by sample up to the first edge, then on in eights.
        const int end = i + __builtin_ctz ((unsigned) edges) + 1;
        for (; i < end; ++i)
            out[i] = morphStep (s, phases[i], increments[i], morph, pulseWidth);
    }

    return i;
}
