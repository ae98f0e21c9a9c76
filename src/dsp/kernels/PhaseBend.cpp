#include "dsp/kernels/PhaseBend.h"

#include "dsp/kernels/SimdDispatch.h"

#include <emmintrin.h>

namespace vxdsp
{
namespace
{
void run (float* phases, const float* xs, const float* ys, float x, float y, int n) noexcept
{
    if (phases == nullptr || n <= 0)
        return;

    const bool wide = SimdDispatch::laneWidth() >= SimdDispatch::wideWidth && SimdDispatch::wideLanesAvailable();
    int k = wide ? phaseBendAvx2 (phases, xs, ys, x, y, n) : phaseBendSse2 (phases, xs, ys, x, y, n);

    for (; k < n; ++k)
        phases[k] = PhaseBend::sample (phases[k], xs != nullptr ? xs[k] : x, ys != nullptr ? ys[k] : y);
}
} // namespace

void PhaseBend::process (float* phases, const float* xs, const float* ys, int n) noexcept
{
    if (xs != nullptr && ys != nullptr)
        run (phases, xs, ys, 0.0f, 0.0f, n);
}

void PhaseBend::process (float* phases, float x, float y, int n) noexcept
{
    run (phases, nullptr, nullptr, x, y, n);
}

int phaseBendSse2 (float* phases, const float* xs, const float* ys, float x, float y, int n) noexcept
{
    // Both sides of the break point, then the one the phase is on: the same
    // operations per lane as sample().
    const __m128 one = _mm_set1_ps (1.0f);
    const __m128 quarter = _mm_set1_ps (0.25f);
    const __m128 half = _mm_set1_ps (0.5f);
    const __m128 sixteen = _mm_set1_ps (16.0f);
    const __m128 curve = _mm_set1_ps (0.225f);
    const __m128 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    const __m128 sign = _mm_castsi128_ps (_mm_set1_epi32 ((int) 0x80000000u));
    const __m128 fixedX = _mm_set1_ps (x);
    const __m128 fixedY = _mm_set1_ps (y);

    int k = 0;
    for (; k + 4 <= n; k += 4)
    {
        const __m128 p = _mm_loadu_ps (phases + k);
        const __m128 bx = xs != nullptr ? _mm_loadu_ps (xs + k) : fixedX;
        const __m128 by = ys != nullptr ? _mm_loadu_ps (ys + k) : fixedY;
        const __m128 below = _mm_div_ps (_mm_mul_ps (p, by), bx);
        const __m128 above = _mm_add_ps (by, _mm_div_ps (_mm_mul_ps (_mm_sub_ps (p, bx), _mm_sub_ps (one, by)), _mm_sub_ps (one, bx)));
        const __m128 isBelow = _mm_cmplt_ps (p, bx);
        const __m128 q = _mm_or_ps (_mm_and_ps (isBelow, below), _mm_andnot_ps (isBelow, above));
        const __m128 whole = _mm_cvtepi32_ps (_mm_cvttps_epi32 (_mm_add_ps (q, quarter)));
        const __m128 u = _mm_sub_ps (q, _mm_add_ps (whole, quarter));
        const __m128 v = _mm_mul_ps (_mm_mul_ps (sixteen, u), _mm_sub_ps (_mm_and_ps (u, magnitude), half));
        const __m128 w = _mm_add_ps (v, _mm_mul_ps (_mm_mul_ps (curve, v), _mm_sub_ps (_mm_and_ps (v, magnitude), one)));
        _mm_storeu_ps (phases + k, _mm_xor_ps (w, sign));
    }
    return k;
}
} // namespace vxdsp
