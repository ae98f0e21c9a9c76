// The eight-lane stereo gains. This file alone is compiled for AVX2 and is
// only called where the processor has it.
#include "dsp/kernels/StereoGainLanes.h"

#include <immintrin.h>

namespace vxdsp
{
int stereoGainFixedAvx2 (float* left, float* right, float weight, float gainLeft, float gainRight, float scale,
                         int count) noexcept
{
    const __m256 w = _mm256_set1_ps (weight);
    const __m256 gl = _mm256_set1_ps (gainLeft);
    const __m256 gr = _mm256_set1_ps (gainRight);
    const __m256 s = _mm256_set1_ps (scale);

    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        const __m256 v = _mm256_mul_ps (_mm256_loadu_ps (left + i), w);
        _mm256_storeu_ps (left + i, _mm256_mul_ps (_mm256_mul_ps (v, gl), s));
        _mm256_storeu_ps (right + i, _mm256_mul_ps (_mm256_mul_ps (v, gr), s));
    }
    return i;
}

int stereoGainBlockAvx2 (float* left, float* right, float weight, const float* gainLeft, const float* gainRight,
                         float scale, int count) noexcept
{
    const __m256 w = _mm256_set1_ps (weight);
    const __m256 s = _mm256_set1_ps (scale);

    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        const __m256 v = _mm256_mul_ps (_mm256_loadu_ps (left + i), w);
        _mm256_storeu_ps (left + i, _mm256_mul_ps (_mm256_mul_ps (v, _mm256_loadu_ps (gainLeft + i)), s));
        _mm256_storeu_ps (right + i, _mm256_mul_ps (_mm256_mul_ps (v, _mm256_loadu_ps (gainRight + i)), s));
    }
    return i;
}
} // namespace vxdsp
