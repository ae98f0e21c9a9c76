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

namespace
{
// The wrap step of WavetableLanes::stepPhases, four accumulators at once.
inline __m128 stepFour (__m128 phase, __m128 inc, __m128 zero, __m128 one) noexcept
{
    const __m128 x = _mm_add_ps (phase, inc);
    const __m128 over = _mm_cmpge_ps (x, one);

    if ((_mm_movemask_ps (over) | _mm_movemask_ps (x)) == 0)
        return x;

    const __m128 under = _mm_cmplt_ps (x, zero);
    const __m128 wraps = _mm_or_ps (over, under);

    const __m128 down = _mm_sub_ps (x, one);
    __m128 up = _mm_add_ps (x, one);
    up = _mm_and_ps (up, _mm_cmplt_ps (up, one));
    const __m128 wrapped = _mm_or_ps (_mm_and_ps (over, down), _mm_andnot_ps (over, up));
    return _mm_or_ps (_mm_and_ps (wraps, wrapped), _mm_andnot_ps (wraps, x));
}
} // namespace

int wavetableStepReadAvx2 (float* const* data, float* phases, float scale, const float* base, const int* offsets,
                           const int* sizes, int start, int count) noexcept
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps (1.0f);
    const __m128 scaleV = _mm_set1_ps (scale);
    const __m128 absMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));

    // Two samples of the four accumulators per register: lane k + 4j is
    // accumulator k.
    const __m256 zero8 = _mm256_setzero_ps();
    const __m256 one8 = _mm256_set1_ps (1.0f);
    const __m128 size4 = _mm_setr_ps ((float) sizes[0], (float) sizes[1], (float) sizes[2], (float) sizes[3]);
    const __m256 size8 = _mm256_set_m128 (size4, size4);
    const __m128 last4 = _mm_setr_ps ((float) (sizes[0] - 1), (float) (sizes[1] - 1), (float) (sizes[2] - 1),
                                      (float) (sizes[3] - 1));
    const __m256 last8 = _mm256_set_m128 (last4, last4);
    const __m128i offset4 = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (offsets));
    const __m256i offset8 = _mm256_set_m128i (offset4, offset4);

    auto read = [&] (__m128 first, __m128 second)
    {
        __m256 p = _mm256_set_m128 (second, first);
        p = _mm256_and_ps (p, _mm256_cmp_ps (p, zero8, _CMP_GE_OQ));
        p = _mm256_min_ps (p, one8);
        const __m256 t = _mm256_mul_ps (size8, p);
        const __m256i i = _mm256_cvttps_epi32 (_mm256_min_ps (t, last8));
        const __m256i at = _mm256_add_epi32 (i, offset8);
        const __m256 x0 = _mm256_i32gather_ps (base, at, 4);
        const __m256 x1 = _mm256_i32gather_ps (base + 1, at, 4);
        const __m256 f = _mm256_sub_ps (t, _mm256_cvtepi32_ps (i));
        return _mm256_add_ps (x0, _mm256_mul_ps (_mm256_sub_ps (x1, x0), f));
    };

    float* d0 = data[0];
    float* d1 = data[1];
    float* d2 = data[2];
    float* d3 = data[3];
    __m128 phase = _mm_loadu_ps (phases);

    int i = start;
    for (; i + 4 <= count; i += 4)
    {
        __m128 r0 = _mm_mul_ps (_mm_loadu_ps (d0 + i), scaleV);
        __m128 r1 = _mm_mul_ps (_mm_loadu_ps (d1 + i), scaleV);
        __m128 r2 = _mm_mul_ps (_mm_loadu_ps (d2 + i), scaleV);
        __m128 r3 = _mm_mul_ps (_mm_loadu_ps (d3 + i), scaleV);
        const __m128 below = _mm_and_ps (_mm_and_ps (_mm_cmplt_ps (_mm_and_ps (r0, absMask), one),
                                                     _mm_cmplt_ps (_mm_and_ps (r1, absMask), one)),
                                         _mm_and_ps (_mm_cmplt_ps (_mm_and_ps (r2, absMask), one),
                                                     _mm_cmplt_ps (_mm_and_ps (r3, absMask), one)));
        if (_mm_movemask_ps (below) != 0xf)
            break;

        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);

        r0 = phase = stepFour (phase, r0, zero, one);
        r1 = phase = stepFour (phase, r1, zero, one);
        r2 = phase = stepFour (phase, r2, zero, one);
        r3 = phase = stepFour (phase, r3, zero, one);

        const __m256 w01 = read (r0, r1);
        const __m256 w23 = read (r2, r3);
        r0 = _mm256_castps256_ps128 (w01);
        r1 = _mm256_extractf128_ps (w01, 1);
        r2 = _mm256_castps256_ps128 (w23);
        r3 = _mm256_extractf128_ps (w23, 1);

        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
        _mm_storeu_ps (d0 + i, r0);
        _mm_storeu_ps (d1 + i, r1);
        _mm_storeu_ps (d2 + i, r2);
        _mm_storeu_ps (d3 + i, r3);
    }

    _mm_storeu_ps (phases, phase);
    return i;
}
} // namespace vxdsp
