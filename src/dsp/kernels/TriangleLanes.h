#pragma once

#include <emmintrin.h>

namespace vxdsp
{

// Pieces of the band-limited triangle four lanes at a time, each lane doing
// the scalar operations in the scalar order.
struct TriangleLanes
{
    // polyBlamp: both corners computed, the one that applies kept.
    static __m128 polyBlamp (__m128 t, __m128 dt, __m128 oneMinusDt) noexcept
    {
        const __m128 one = _mm_set1_ps (1.0f);
        const __m128 third = _mm_set1_ps (0.33333334f);

        const __m128 xs = _mm_sub_ps (_mm_div_ps (t, dt), one);
        const __m128 negXs = _mm_xor_ps (xs, _mm_set1_ps (-0.0f));
        const __m128 start = _mm_mul_ps (_mm_mul_ps (_mm_mul_ps (negXs, xs), xs), third);

        const __m128 xe = _mm_add_ps (_mm_div_ps (_mm_sub_ps (t, one), dt), one);
        const __m128 end = _mm_mul_ps (_mm_mul_ps (_mm_mul_ps (xe, xe), xe), third);

        const __m128 isStart = _mm_cmplt_ps (t, dt);
        const __m128 isEnd = _mm_andnot_ps (isStart, _mm_cmpgt_ps (t, oneMinusDt));
        return _mm_or_ps (_mm_and_ps (isStart, start), _mm_and_ps (isEnd, end));
    }

    // x - floor (x) for x in [0, 2): x, or x - 1 from 1 on.
    static __m128 fractionBelowTwo (__m128 x) noexcept
    {
        const __m128 one = _mm_set1_ps (1.0f);
        return _mm_sub_ps (x, _mm_and_ps (_mm_cmpge_ps (x, one), one));
    }

    // The naive triangle 4 p, 2 - 4 p above 1, 4 p - 4 from 3 on.
    static __m128 naive (__m128 phase) noexcept
    {
        const __m128 p4 = _mm_mul_ps (_mm_set1_ps (4.0f), phase);
        const __m128 falling = _mm_cmpgt_ps (p4, _mm_set1_ps (1.0f));
        const __m128 rising = _mm_cmpge_ps (p4, _mm_set1_ps (3.0f));
        __m128 v = p4;
        v = _mm_or_ps (_mm_andnot_ps (falling, v), _mm_and_ps (falling, _mm_sub_ps (_mm_set1_ps (2.0f), p4)));
        return _mm_or_ps (_mm_andnot_ps (rising, v), _mm_and_ps (rising, _mm_sub_ps (p4, _mm_set1_ps (4.0f))));
    }
};
} // namespace vxdsp
