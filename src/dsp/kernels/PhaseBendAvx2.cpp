// The eight-lane phase bend. This file alone is compiled for AVX2 and is only
// called where the processor has it.
#include "dsp/kernels/PhaseBend.h"

#include <immintrin.h>

namespace vxdsp
{
int phaseBendAvx2 (float* phases, const float* xs, const float* ys, float x, float y, int n) noexcept
{
    // The numerator and divisor of the side of the break point each phase is
    // on, one division, then the rest of that side's formula: the same
    // operations per lane as sample().
    const __m256 one = _mm256_set1_ps (1.0f);
    const __m256 quarter = _mm256_set1_ps (0.25f);
    const __m256 half = _mm256_set1_ps (0.5f);
    const __m256 sixteen = _mm256_set1_ps (16.0f);
    const __m256 curve = _mm256_set1_ps (0.225f);
    const __m256 magnitude = _mm256_castsi256_ps (_mm256_set1_epi32 (0x7fffffff));
    const __m256 sign = _mm256_castsi256_ps (_mm256_set1_epi32 ((int) 0x80000000u));
    const __m256 fixedX = _mm256_set1_ps (x);
    const __m256 fixedY = _mm256_set1_ps (y);

    int k = 0;
    for (; k + 8 <= n; k += 8)
    {
        const __m256 p = _mm256_loadu_ps (phases + k);
        const __m256 bx = xs != nullptr ? _mm256_loadu_ps (xs + k) : fixedX;
        const __m256 by = ys != nullptr ? _mm256_loadu_ps (ys + k) : fixedY;
        const __m256 isBelow = _mm256_cmp_ps (p, bx, _CMP_LT_OQ);
        const __m256 numerator = _mm256_blendv_ps (_mm256_mul_ps (_mm256_sub_ps (p, bx), _mm256_sub_ps (one, by)),
                                                   _mm256_mul_ps (p, by), isBelow);
        const __m256 ratio = _mm256_div_ps (numerator, _mm256_blendv_ps (_mm256_sub_ps (one, bx), bx, isBelow));
        const __m256 q = _mm256_blendv_ps (_mm256_add_ps (by, ratio), ratio, isBelow);
        const __m256 whole = _mm256_cvtepi32_ps (_mm256_cvttps_epi32 (_mm256_add_ps (q, quarter)));
        const __m256 u = _mm256_sub_ps (q, _mm256_add_ps (whole, quarter));
        const __m256 v = _mm256_mul_ps (_mm256_mul_ps (sixteen, u), _mm256_sub_ps (_mm256_and_ps (u, magnitude), half));
        const __m256 w = _mm256_add_ps (v, _mm256_mul_ps (_mm256_mul_ps (curve, v),
                                                          _mm256_sub_ps (_mm256_and_ps (v, magnitude), one)));
        _mm256_storeu_ps (phases + k, _mm256_xor_ps (w, sign));
    }
    return k;
}
} // namespace vxdsp
