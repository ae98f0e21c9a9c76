// The eight-lane table read. This file alone is compiled for AVX2 and is only
// called where the processor has it.
#include "dsp/kernels/LinearTableLanes.h"
#include "dsp/kernels/LinearTableLanesKernel.h"

#include <immintrin.h>

namespace vxdsp
{
void linearTableAvx2 (const LinearTableLanes::View& t, float* samples, int count) noexcept
{
    const __m256 lo = _mm256_set1_ps (t.minInput);
    const __m256 hi = _mm256_set1_ps (t.maxInput);
    const __m256 scaler = _mm256_set1_ps (t.scaler);
    const __m256 offset = _mm256_set1_ps (t.offset);

    int k = 0;
    for (; k + 8 <= count; k += 8)
    {
        // Below the range (or NaN) gives its start, above it its end.
        __m256 v = _mm256_loadu_ps (samples + k);
        v = _mm256_min_ps (_mm256_blendv_ps (v, lo, _mm256_cmp_ps (v, lo, _CMP_NGE_UQ)), hi);
        const __m256 index = _mm256_add_ps (_mm256_mul_ps (scaler, v), offset);
        const __m256i i = _mm256_cvttps_epi32 (index);
        const __m256 f = _mm256_sub_ps (index, _mm256_cvtepi32_ps (i));
        const __m256 x0 = _mm256_i32gather_ps (t.data, i, 4);
        const __m256 x1 = _mm256_i32gather_ps (t.data + 1, i, 4);
        _mm256_storeu_ps (samples + k, _mm256_add_ps (x0, _mm256_mul_ps (f, _mm256_sub_ps (x1, x0))));
    }

    for (; k < count; ++k)
        samples[k] = linearTableSample (t, samples[k]);
}
} // namespace vxdsp
