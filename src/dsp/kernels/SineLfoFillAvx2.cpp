// The eight-lane sine curve lookup. This file alone is compiled for AVX2 and
// is only called where the processor has it.
#include "dsp/kernels/SineLfoFill.h"
#include "dsp/phase/PhaseMath.h"

#include <immintrin.h>

namespace vxdsp
{
namespace
{
// The curve at eight phases in [0, 1), where the clamp changes nothing.
inline __m256 sineOf (const float* table, __m256 scale, __m256 x) noexcept
{
    const __m256 index = _mm256_mul_ps (scale, x);
    const __m256i whole = _mm256_cvttps_epi32 (index);
    const __m256 f = _mm256_sub_ps (index, _mm256_cvtepi32_ps (whole));

    const int first = _mm256_cvtsi256_si32 (whole);
    __m256 x0, x1;
    if (_mm256_movemask_epi8 (_mm256_cmpeq_epi32 (whole, _mm256_set1_epi32 (first))) == -1)
    {
        x0 = _mm256_set1_ps (table[first]);
        x1 = _mm256_set1_ps (table[first + 1]);
    }
    else
    {
        x0 = _mm256_i32gather_ps (table, whole, 4);
        x1 = _mm256_i32gather_ps (table + 1, whole, 4);
    }
    return _mm256_add_ps (x0, _mm256_mul_ps (f, _mm256_sub_ps (x1, x0)));
}
} // namespace

float sineRampAvx2 (const float* table, float scaler, float* out, int count, float phase, float inc) noexcept
{
    // As the four-lane ramp: eight phases at a time are the last one plus d
    // to 8d, each checked against one step from the one before it; a chunk
    // that fails is stepped one by one and d taken again.
    const __m256 increment = _mm256_set1_ps (inc);
    const __m256 one = _mm256_set1_ps (1.0f);
    const __m256 scale = _mm256_set1_ps (scaler);
    const __m256i shiftUp = _mm256_setr_epi32 (0, 0, 1, 2, 3, 4, 5, 6);
    const __m256i last = _mm256_set1_epi32 (7);
    int i = 0;

    while (i < count)
    {
        const float next = wrapPhaseStep (phase, inc);
        out[i++] = SineLfoFill::lookupIn (table, scaler, next);
        const float d = next - phase;
        phase = next;

        const __m256 advance = _mm256_set1_ps (8.0f * d);
        __m256 chunk = _mm256_add_ps (_mm256_set1_ps (phase),
                                      _mm256_mul_ps (_mm256_set1_ps (d), _mm256_setr_ps (1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f)));
        __m256 before = _mm256_set1_ps (phase);

        for (; i + 8 <= count; i += 8)
        {
            const __m256 previous = _mm256_blend_ps (_mm256_permutevar8x32_ps (chunk, shiftUp), before, 1);
            const __m256 exact = _mm256_and_ps (_mm256_cmp_ps (_mm256_add_ps (previous, increment), chunk, _CMP_EQ_OQ),
                                                _mm256_cmp_ps (chunk, one, _CMP_LT_OQ));
            if (_mm256_movemask_ps (exact) != 0xff)
                break;

            _mm256_storeu_ps (out + i, sineOf (table, scale, chunk));
            before = _mm256_permutevar8x32_ps (chunk, last);
            chunk = _mm256_add_ps (chunk, advance);
        }

        phase = _mm256_cvtss_f32 (before);

        for (int end = i + 8 < count ? i + 8 : count; i < end; ++i)
        {
            phase = wrapPhaseStep (phase, inc);
            out[i] = SineLfoFill::lookupIn (table, scaler, phase);
        }
    }

    return phase;
}

int sineLookupAvx2 (const float* table, float scaler, float* data, int numSamples) noexcept
{
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps (1.0f);
    const __m256 scale = _mm256_set1_ps (scaler);

    int k = 0;
    for (; k + 8 <= numSamples; k += 8)
    {
        // jlimit's order: below 0 gives 0, above 1 gives 1, else (NaN too) the value.
        __m256 x = _mm256_loadu_ps (data + k);
        x = _mm256_blendv_ps (x, zero, _mm256_cmp_ps (x, zero, _CMP_LT_OQ));
        x = _mm256_blendv_ps (x, one, _mm256_cmp_ps (one, x, _CMP_LT_OQ));
        const __m256 index = _mm256_mul_ps (scale, x);
        // A NaN reads point 0 (and gives NaN), as the scalar lookup does.
        const __m256i whole = _mm256_cvttps_epi32 (_mm256_and_ps (index, _mm256_cmp_ps (index, index, _CMP_ORD_Q)));
        const __m256 f = _mm256_sub_ps (index, _mm256_cvtepi32_ps (whole));

        // Mostly all eight lie between the same two table points.
        const int first = _mm256_cvtsi256_si32 (whole);
        __m256 x0, x1;
        if (_mm256_movemask_epi8 (_mm256_cmpeq_epi32 (whole, _mm256_set1_epi32 (first))) == -1)
        {
            x0 = _mm256_set1_ps (table[first]);
            x1 = _mm256_set1_ps (table[first + 1]);
        }
        else
        {
            x0 = _mm256_i32gather_ps (table, whole, 4);
            x1 = _mm256_i32gather_ps (table + 1, whole, 4);
        }
        _mm256_storeu_ps (data + k, _mm256_add_ps (x0, _mm256_mul_ps (f, _mm256_sub_ps (x1, x0))));
    }
    return k;
}
} // namespace vxdsp
