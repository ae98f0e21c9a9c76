// The eight-lane wavetable read. This file alone is compiled for AVX2 and is
// only called where the processor has it.
#include "dsp/kernels/WavetableLanes.h"
#include "dsp/kernels/WavetableLanesKernel.h"

#include <immintrin.h>

namespace vxdsp
{
void wavetableReadLinearAvx2 (const float* table, int size, float* samples, int count) noexcept
{
    const float scale = (float) size;
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps (1.0f);
    const __m256 scaleV = _mm256_set1_ps (scale);
    // Truncating min (t, size - 1) gives min ((int) t, size - 1) for t >= 0.
    const __m256 last = _mm256_set1_ps ((float) (size - 1));

    int k = 0;
    for (; k + 8 <= count; k += 8)
    {
        __m256 p = _mm256_loadu_ps (samples + k);
        // p >= 0 ? p : 0 keeps -0 and sends NaN to 0, as clampSafe does.
        p = _mm256_and_ps (p, _mm256_cmp_ps (p, zero, _CMP_GE_OQ));
        p = _mm256_min_ps (p, one);
        const __m256 t = _mm256_mul_ps (scaleV, p);
        const __m256i i = _mm256_cvttps_epi32 (_mm256_min_ps (t, last));
        // Each sample's two neighbours come as one 64-bit element: lanes
        // 0, 1, 4, 5 in one gather and 2, 3, 6, 7 in the other, so that
        // splitting the pairs within each half puts them back in order.
        const __m128i low = _mm256_castsi256_si128 (i);
        const __m128i high = _mm256_extracti128_si256 (i, 1);
        const auto* pairs = reinterpret_cast<const double*> (table);
        const __m256 a = _mm256_castpd_ps (_mm256_i32gather_pd (pairs, _mm_unpacklo_epi64 (low, high), 4));
        const __m256 b = _mm256_castpd_ps (_mm256_i32gather_pd (pairs, _mm_unpackhi_epi64 (low, high), 4));
        const __m256 x0 = _mm256_shuffle_ps (a, b, _MM_SHUFFLE (2, 0, 2, 0));
        const __m256 x1 = _mm256_shuffle_ps (a, b, _MM_SHUFFLE (3, 1, 3, 1));
        const __m256 f = _mm256_sub_ps (t, _mm256_cvtepi32_ps (i));
        _mm256_storeu_ps (samples + k, _mm256_add_ps (x0, _mm256_mul_ps (_mm256_sub_ps (x1, x0), f)));
    }

    for (; k < count; ++k)
        samples[k] = readLinearSample (table, size, scale, samples[k]);
}
} // namespace vxdsp
