// The triangle eight at a time. This file alone is compiled for AVX2 and is
// only called where the processor has it.
#include "engine/voice/osc/OscKernels.h"

#include <immintrin.h>

#include <cmath>

namespace
{
// TriangleLanes' pieces in eight lanes, each lane doing the scalar
// operations in the scalar order.
__m256 polyBlamp (__m256 t, __m256 dt, __m256 oneMinusDt) noexcept
{
    const __m256 one = _mm256_set1_ps (1.0f);
    const __m256 third = _mm256_set1_ps (0.33333334f);

    const __m256 xs = _mm256_sub_ps (_mm256_div_ps (t, dt), one);
    const __m256 negXs = _mm256_xor_ps (xs, _mm256_set1_ps (-0.0f));
    const __m256 start = _mm256_mul_ps (_mm256_mul_ps (_mm256_mul_ps (negXs, xs), xs), third);

    const __m256 xe = _mm256_add_ps (_mm256_div_ps (_mm256_sub_ps (t, one), dt), one);
    const __m256 end = _mm256_mul_ps (_mm256_mul_ps (_mm256_mul_ps (xe, xe), xe), third);

    const __m256 isStart = _mm256_cmp_ps (t, dt, _CMP_LT_OQ);
    const __m256 isEnd = _mm256_andnot_ps (isStart, _mm256_cmp_ps (t, oneMinusDt, _CMP_GT_OQ));
    return _mm256_or_ps (_mm256_and_ps (isStart, start), _mm256_and_ps (isEnd, end));
}

__m256 fractionBelowTwo (__m256 x) noexcept
{
    const __m256 one = _mm256_set1_ps (1.0f);
    return _mm256_sub_ps (x, _mm256_and_ps (_mm256_cmp_ps (x, one, _CMP_GE_OQ), one));
}

__m256 naive (__m256 phase) noexcept
{
    const __m256 p4 = _mm256_mul_ps (_mm256_set1_ps (4.0f), phase);
    const __m256 falling = _mm256_cmp_ps (p4, _mm256_set1_ps (1.0f), _CMP_GT_OQ);
    const __m256 rising = _mm256_cmp_ps (p4, _mm256_set1_ps (3.0f), _CMP_GE_OQ);
    __m256 v = p4;
    v = _mm256_or_ps (_mm256_andnot_ps (falling, v), _mm256_and_ps (falling, _mm256_sub_ps (_mm256_set1_ps (2.0f), p4)));
    return _mm256_or_ps (_mm256_andnot_ps (rising, v), _mm256_and_ps (rising, _mm256_sub_ps (p4, _mm256_set1_ps (4.0f))));
}
} // namespace

int renderTriangleAvx2 (float* out, const float* phases, int numSamples, float dt) noexcept
{
    const __m256 dtv = _mm256_set1_ps (dt);
    const __m256 oneMinusDt = _mm256_set1_ps (1.0f - dt);
    const __m256 quarter = _mm256_set1_ps (0.25f);
    const __m256 threeQuarters = _mm256_set1_ps (0.75f);
    const __m256 four = _mm256_set1_ps (4.0f);
    const __m256 one = _mm256_set1_ps (1.0f);
    const __m256 zero = _mm256_setzero_ps();
    const bool finiteDt = std::isfinite (dt);

    int i = 0;
    for (; i + 8 <= numSamples; i += 8)
    {
        const __m256 phase = _mm256_loadu_ps (phases + i);
        const __m256 inRange = _mm256_and_ps (_mm256_cmp_ps (phase, zero, _CMP_GE_OQ), _mm256_cmp_ps (phase, one, _CMP_LT_OQ));
        if (_mm256_movemask_ps (inRange) != 0xff)
        {
            for (int k = i; k < i + 8; ++k)
                out[k] = polyBlampTriangle (phases[k], dt);
            continue;
        }

        const __m256 t1 = fractionBelowTwo (_mm256_add_ps (phase, quarter));
        const __m256 t2 = fractionBelowTwo (_mm256_add_ps (phase, threeQuarters));
        const __m256 wave = naive (phase);

        const __m256 nearCorner = _mm256_or_ps (_mm256_or_ps (_mm256_cmp_ps (t1, dtv, _CMP_LT_OQ), _mm256_cmp_ps (t1, oneMinusDt, _CMP_GT_OQ)),
                                                _mm256_or_ps (_mm256_cmp_ps (t2, dtv, _CMP_LT_OQ), _mm256_cmp_ps (t2, oneMinusDt, _CMP_GT_OQ)));
        if (finiteDt && _mm256_movemask_ps (nearCorner) == 0)
        {
            _mm256_storeu_ps (out + i, _mm256_add_ps (zero, wave));
            continue;
        }

        const __m256 corners = _mm256_sub_ps (polyBlamp (t1, dtv, oneMinusDt), polyBlamp (t2, dtv, oneMinusDt));
        _mm256_storeu_ps (out + i, _mm256_add_ps (_mm256_mul_ps (_mm256_mul_ps (corners, four), dtv), wave));
    }
    return i;
}
