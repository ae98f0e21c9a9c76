#include "dsp/kernels/PairTableLanes.h"

#include "dsp/kernels/SimdDispatch.h"

#include <emmintrin.h>

namespace vxdsp
{
int PairTableLanes::read (const Read& table, const float* x, float* out, int numSamples) noexcept
{
    return readAtWidth (SimdDispatch::laneWidth(), table, x, out, numSamples);
}

int PairTableLanes::readAtWidth (int width, const Read& table, const float* x, float* out, int numSamples) noexcept
{
    int done = 0;

    if (width >= SimdDispatch::wideWidth && SimdDispatch::wideLanesAvailable())
        done = pairTableReadAvx2 (table, x, out, numSamples);

    return done + pairTableReadSse2 (table, x + done, out + done, numSamples - done);
}

int pairTableReadSse2 (const PairTableLanes::Read& table, const float* x, float* out, int numSamples) noexcept
{
    const __m128 scale = _mm_set1_ps (table.scale);
    const __m128 shift = _mm_set1_ps (table.shift);
    const __m128 low = _mm_set1_ps (-1.0f), high = _mm_set1_ps (1.0f);
    const float* pairs = table.pairs;
    alignas (16) int at[4];

    const auto pairAt = [pairs] (int index)
    { return _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (pairs + 2 * index))); };

    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        const __m128 index = _mm_add_ps (_mm_mul_ps (scale, _mm_loadu_ps (x + i)), shift);
        const __m128i whole = _mm_cvttps_epi32 (index);
        const __m128 f = _mm_sub_ps (index, _mm_cvtepi32_ps (whole));
        const int k = _mm_cvtsi128_si32 (whole);
        const __m128i same = _mm_cmpeq_epi32 (whole, _mm_set1_epi32 (k));
        __m128 point, step;

        if (_mm_movemask_ps (_mm_castsi128_ps (same)) == 0xf)
        {
            // A slow ramp keeps all four in one segment: one pair for all of them.
            point = _mm_set1_ps (pairs[2 * k]);
            step = _mm_set1_ps (pairs[2 * k + 1]);
        }
        else
        {
            _mm_store_si128 (reinterpret_cast<__m128i*> (at), whole);
            const __m128 ab = _mm_unpacklo_ps (pairAt (at[0]), pairAt (at[1]));   // point a, point b, step a, step b
            const __m128 cd = _mm_unpacklo_ps (pairAt (at[2]), pairAt (at[3]));
            point = _mm_movelh_ps (ab, cd);
            step = _mm_movehl_ps (cd, ab);
        }

        __m128 y = _mm_add_ps (point, _mm_mul_ps (f, step));
        if (table.clipToUnit)
            y = _mm_max_ps (_mm_min_ps (y, high), low);
        _mm_storeu_ps (out + i, y);
    }

    return i;
}
} // namespace vxdsp
