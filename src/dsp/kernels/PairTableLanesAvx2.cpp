// The eight-lane pair table read. This file alone is compiled for AVX2 and is
// only called where the processor has it.
#include "dsp/kernels/PairTableLanes.h"

#include <immintrin.h>

namespace vxdsp
{
int pairTableReadAvx2 (const PairTableLanes::Read& table, const float* x, float* out, int numSamples) noexcept
{
    const __m256 scale = _mm256_set1_ps (table.scale);
    const __m256 shift = _mm256_set1_ps (table.shift);
    const __m256 low = _mm256_set1_ps (-1.0f), high = _mm256_set1_ps (1.0f);

    int i = 0;
    for (; i + 8 <= numSamples; i += 8)
    {
        const __m256 index = _mm256_add_ps (_mm256_mul_ps (scale, _mm256_loadu_ps (x + i)), shift);
        const __m256i whole = _mm256_cvttps_epi32 (index);
        const __m256 f = _mm256_sub_ps (index, _mm256_cvtepi32_ps (whole));
        // A slow ramp keeps all eight in one segment: one pair for all of them.
        const int k = _mm_cvtsi128_si32 (_mm256_castsi256_si128 (whole));
        const __m256i same = _mm256_cmpeq_epi32 (whole, _mm256_set1_epi32 (k));
        __m256 point, step;

        if (_mm256_movemask_ps (_mm256_castsi256_ps (same)) == 0xff)
        {
            point = _mm256_set1_ps (table.pairs[2 * k]);
            step = _mm256_set1_ps (table.pairs[2 * k + 1]);
        }
        else
        {
            const __m256i at = _mm256_slli_epi32 (whole, 1);
            point = _mm256_i32gather_ps (table.pairs, at, 4);
            step = _mm256_i32gather_ps (table.pairs + 1, at, 4);
        }

        __m256 y = _mm256_add_ps (point, _mm256_mul_ps (f, step));
        if (table.clipToUnit)
            y = _mm256_max_ps (_mm256_min_ps (y, high), low);
        _mm256_storeu_ps (out + i, y);
    }

    return i;
}
} // namespace vxdsp
