// The eight-lane ramp fill. This file alone is compiled for AVX2 and is only
// called where the processor has it.
#include "dsp/kernels/RampLanes.h"

#include <immintrin.h>

namespace vxdsp
{
int rampFillAvx2 (float start, float step, float* out, int count) noexcept
{
    const __m256 base = _mm256_set1_ps (start);
    const __m256 s = _mm256_set1_ps (step);
    const __m256i eight = _mm256_set1_epi32 (8);
    __m256i k = _mm256_setr_epi32 (1, 2, 3, 4, 5, 6, 7, 8);

    int j = 0;
    for (; j + 8 <= count; j += 8)
    {
        _mm256_storeu_ps (out + j, _mm256_add_ps (base, _mm256_mul_ps (_mm256_cvtepi32_ps (k), s)));
        k = _mm256_add_epi32 (k, eight);
    }

    return j;
}
} // namespace vxdsp
