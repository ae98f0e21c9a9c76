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
        const __m256 x0 = _mm256_i32gather_ps (table, i, 4);
        const __m256 x1 = _mm256_i32gather_ps (table + 1, i, 4);
        const __m256 f = _mm256_sub_ps (t, _mm256_cvtepi32_ps (i));
        _mm256_storeu_ps (samples + k, _mm256_add_ps (x0, _mm256_mul_ps (_mm256_sub_ps (x1, x0), f)));
    }

    for (; k < count; ++k)
        samples[k] = readLinearSample (table, size, scale, samples[k]);
}
} // namespace vxdsp
