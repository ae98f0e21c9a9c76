// The eight-lane delayed saw. This file alone is compiled for AVX2 and is
// only called where the processor has it.
#include "dsp/kernels/DelayedSawLanes.h"

#include <immintrin.h>

namespace vxdsp
{
namespace
{
constexpr float twoPi = 6.2831855f;

enum class EdgeFeed { constantNoSine, constantWithSine, perSample };

inline __m256 selectLanes (__m256 mask, __m256 a, __m256 b) noexcept
{
    return _mm256_or_ps (_mm256_and_ps (mask, a), _mm256_andnot_ps (mask, b));
}

// Parabolic sine of 2 pi (p - 0.5).
inline __m256 blendSine (__m256 p) noexcept
{
    const __m256 signBit = _mm256_set1_ps (-0.0f);
    const __m256 x = _mm256_mul_ps (_mm256_sub_ps (p, _mm256_set1_ps (0.5f)), _mm256_set1_ps (twoPi));
    const __m256 h = _mm256_mul_ps (_mm256_sub_ps (_mm256_set1_ps (1.2732395f),
                                                   _mm256_mul_ps (_mm256_set1_ps (0.4052847f),
                                                                  _mm256_andnot_ps (signBit, x))),
                                    x);
    return _mm256_add_ps (h, _mm256_mul_ps (_mm256_set1_ps (0.225f),
                                            _mm256_sub_ps (_mm256_mul_ps (_mm256_andnot_ps (signBit, h), h), h)));
}

// Each lane takes the delayed value of the lane before it; the first the carry.
template <EdgeFeed feed>
float run (float* out, const float* phases, const float* increments, const float* edges, float edge, float delayed,
           int count) noexcept
{
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps (1.0f);
    const __m256 two = _mm256_set1_ps (2.0f);
    const __m256 half = _mm256_set1_ps (0.5f);
    const __m256 tiny = _mm256_set1_ps (1.0e-12f);
    const __m256 sineFloor = _mm256_set1_ps (1.0e-5f);
    const __m256 constantEdge = _mm256_set1_ps (edge);
    const __m256 constantRest = _mm256_sub_ps (one, constantEdge);
    const __m256i previousLane = _mm256_setr_epi32 (7, 0, 1, 2, 3, 4, 5, 6);
    const __m256i lastLane = _mm256_set1_epi32 (7);
    __m256 carry = _mm256_set1_ps (delayed);

    for (int i = 0; i < count; i += 8)
    {
        const __m256 p = _mm256_loadu_ps (phases + i);
        const __m256 dt = _mm256_loadu_ps (increments + i);
        const __m256 wraps = _mm256_cmp_ps (p, dt, _CMP_LT_OQ);

        // Most groups hold no wrap: both corrections are then zero.
        __m256 before = zero, after = zero;
        if (_mm256_movemask_ps (wraps) != 0)
        {
            __m256 t = _mm256_div_ps (p, dt);
            t = selectLanes (_mm256_cmp_ps (t, one, _CMP_GT_OQ), one,
                             _mm256_and_ps (_mm256_cmp_ps (t, zero, _CMP_GE_OQ), t));
            t = _mm256_and_ps (t, _mm256_cmp_ps (dt, tiny, _CMP_GT_OQ));
            const __m256 u = _mm256_sub_ps (one, t);
            before = _mm256_and_ps (wraps, _mm256_mul_ps (_mm256_mul_ps (half, t), t));
            after = _mm256_and_ps (wraps, _mm256_mul_ps (_mm256_mul_ps (half, u), u));
        }

        const __m256 delayedNow = _mm256_add_ps (after, p);
        const __m256 delayedBefore = _mm256_blend_ps (_mm256_permutevar8x32_ps (delayedNow, previousLane), carry, 0x01);
        carry = _mm256_permutevar8x32_ps (delayedNow, lastLane);
        const __m256 cur = _mm256_sub_ps (delayedBefore, before);

        const __m256 e = feed == EdgeFeed::perSample ? _mm256_loadu_ps (edges + i) : constantEdge;
        __m256 y = _mm256_mul_ps (_mm256_sub_ps (_mm256_mul_ps (two, cur), one), e);
        if constexpr (feed == EdgeFeed::constantWithSine)
        {
            y = _mm256_add_ps (y, _mm256_mul_ps (blendSine (p), constantRest));
        }
        else if constexpr (feed == EdgeFeed::perSample)
        {
            const __m256 rest = _mm256_sub_ps (one, e);
            const __m256 withSine = _mm256_add_ps (y, _mm256_mul_ps (blendSine (p), rest));
            y = selectLanes (_mm256_cmp_ps (rest, sineFloor, _CMP_GT_OQ), withSine, y);
        }
        _mm256_storeu_ps (out + i, y);
    }
    return _mm256_cvtss_f32 (carry);
}
} // namespace

float delayedSawAvx2 (float* out, const float* phases, const float* increments, const float* edges, float edge,
                      float delayed, int count) noexcept
{
    if (edges != nullptr)
        return run<EdgeFeed::perSample> (out, phases, increments, edges, edge, delayed, count);
    if (1.0f - edge > 1.0e-5f)
        return run<EdgeFeed::constantWithSine> (out, phases, increments, edges, edge, delayed, count);
    return run<EdgeFeed::constantNoSine> (out, phases, increments, edges, edge, delayed, count);
}
} // namespace vxdsp
