#include "dsp/kernels/DelayedSawLanes.h"

#include "dsp/kernels/SimdDispatch.h"

#include <emmintrin.h>

namespace vxdsp
{
namespace
{
constexpr float twoPi = 6.2831855f;

// How the lanes get their edge: one constant without or with the sine, or
// one edge per sample.
enum class EdgeFeed { constantNoSine, constantWithSine, perSample };

inline __m128 selectLanes (__m128 mask, __m128 a, __m128 b) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b));
}

// Parabolic sine of 2 pi (p - 0.5).
inline __m128 blendSine (__m128 p) noexcept
{
    const __m128 signBit = _mm_set1_ps (-0.0f);
    const __m128 x = _mm_mul_ps (_mm_sub_ps (p, _mm_set1_ps (0.5f)), _mm_set1_ps (twoPi));
    const __m128 h = _mm_mul_ps (_mm_sub_ps (_mm_set1_ps (1.2732395f),
                                             _mm_mul_ps (_mm_set1_ps (0.4052847f), _mm_andnot_ps (signBit, x))),
                                 x);
    return _mm_add_ps (h, _mm_mul_ps (_mm_set1_ps (0.225f), _mm_sub_ps (_mm_mul_ps (_mm_andnot_ps (signBit, h), h), h)));
}

// Each lane takes the delayed value of the lane before it; the first the carry.
template <EdgeFeed feed>
float run (float* out, const float* phases, const float* increments, const float* edges, float edge, float delayed,
           int count) noexcept
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps (1.0f);
    const __m128 two = _mm_set1_ps (2.0f);
    const __m128 half = _mm_set1_ps (0.5f);
    const __m128 tiny = _mm_set1_ps (1.0e-12f);
    const __m128 sineFloor = _mm_set1_ps (1.0e-5f);
    const __m128 constantEdge = _mm_set1_ps (edge);
    const __m128 constantRest = _mm_sub_ps (one, constantEdge);
    __m128 carry = _mm_set1_ps (delayed);

    for (int i = 0; i < count; i += 4)
    {
        const __m128 p = _mm_loadu_ps (phases + i);
        const __m128 dt = _mm_loadu_ps (increments + i);
        const __m128 wraps = _mm_cmplt_ps (p, dt);

        // Most groups hold no wrap: both corrections are then zero.
        __m128 before = zero, after = zero;
        if (_mm_movemask_ps (wraps) != 0)
        {
            __m128 t = _mm_div_ps (p, dt);
            t = selectLanes (_mm_cmpgt_ps (t, one), one, _mm_and_ps (_mm_cmpge_ps (t, zero), t));
            t = _mm_and_ps (t, _mm_cmpgt_ps (dt, tiny));
            const __m128 u = _mm_sub_ps (one, t);
            before = _mm_and_ps (wraps, _mm_mul_ps (_mm_mul_ps (half, t), t));
            after = _mm_and_ps (wraps, _mm_mul_ps (_mm_mul_ps (half, u), u));
        }

        const __m128 delayedNow = _mm_add_ps (after, p);
        const __m128 delayedBefore = _mm_move_ss (_mm_shuffle_ps (delayedNow, delayedNow, _MM_SHUFFLE (2, 1, 0, 3)),
                                                  carry);
        carry = _mm_shuffle_ps (delayedNow, delayedNow, _MM_SHUFFLE (3, 3, 3, 3));
        const __m128 cur = _mm_sub_ps (delayedBefore, before);

        const __m128 e = feed == EdgeFeed::perSample ? _mm_loadu_ps (edges + i) : constantEdge;
        __m128 y = _mm_mul_ps (_mm_sub_ps (_mm_mul_ps (two, cur), one), e);
        if constexpr (feed == EdgeFeed::constantWithSine)
        {
            y = _mm_add_ps (y, _mm_mul_ps (blendSine (p), constantRest));
        }
        else if constexpr (feed == EdgeFeed::perSample)
        {
            const __m128 rest = _mm_sub_ps (one, e);
            const __m128 withSine = _mm_add_ps (y, _mm_mul_ps (blendSine (p), rest));
            y = selectLanes (_mm_cmpgt_ps (rest, sineFloor), withSine, y);
        }
        _mm_storeu_ps (out + i, y);
    }
    return _mm_cvtss_f32 (carry);
}
} // namespace

float delayedSawSse2 (float* out, const float* phases, const float* increments, const float* edges, float edge,
                      float delayed, int count) noexcept
{
    if (edges != nullptr)
        return run<EdgeFeed::perSample> (out, phases, increments, edges, edge, delayed, count);
    if (1.0f - edge > 1.0e-5f)
        return run<EdgeFeed::constantWithSine> (out, phases, increments, edges, edge, delayed, count);
    return run<EdgeFeed::constantNoSine> (out, phases, increments, edges, edge, delayed, count);
}

int DelayedSawLanes::render (float* out, const float* phases, const float* increments, const float* edges, float edge,
                             float& delayed, int numSamples) noexcept
{
    return renderAtWidth (SimdDispatch::laneWidth(), out, phases, increments, edges, edge, delayed, numSamples);
}

int DelayedSawLanes::renderAtWidth (int width, float* out, const float* phases, const float* increments,
                                    const float* edges, float edge, float& delayed, int numSamples) noexcept
{
    if (width >= SimdDispatch::wideWidth && SimdDispatch::wideLanesAvailable())
    {
        const int count = numSamples > 0 ? numSamples & ~7 : 0;
        delayed = delayedSawAvx2 (out, phases, increments, edges, edge, delayed, count);
        return count;
    }
    const int count = numSamples > 0 ? numSamples & ~3 : 0;
    delayed = delayedSawSse2 (out, phases, increments, edges, edge, delayed, count);
    return count;
}
} // namespace vxdsp
