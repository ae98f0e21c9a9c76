// The eight-lane wavetable read. This file alone is compiled for AVX2 and is
// only called where the processor has it.
#include "dsp/kernels/LanesAvx2.h"
#include "dsp/kernels/LanesSse2.h"
#include "dsp/kernels/WavetableLanes.h"
#include "dsp/kernels/WavetableLanesKernel.h"

#include <immintrin.h>

namespace vxdsp
{
namespace
{
// The lanes of stepAndRead from sample start on, four samples at a time;
// each four samples' waves go to take (sample, waves of the first two, of
// the last two), lane k + 4j of a register holding accumulator k. Steady:
// each accumulator's increments all equal its first, the only one read.
template <bool Steady, class Take>
int stepReadLanes (float* const* data, float* phases, float scale, const float* base, const int* offsets,
                   const int* sizes, int start, int count, Take&& take) noexcept
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps (1.0f);
    const __m128 scaleV = _mm_set1_ps (scale);
    const __m128 absMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));

    // Two samples of the four accumulators per register: lane k + 4j is
    // accumulator k.
    const __m128 size4 = _mm_setr_ps ((float) sizes[0], (float) sizes[1], (float) sizes[2], (float) sizes[3]);
    const __m256 size8 = _mm256_set_m128 (size4, size4);
    const __m128 last4 = _mm_setr_ps ((float) (sizes[0] - 1), (float) (sizes[1] - 1), (float) (sizes[2] - 1),
                                      (float) (sizes[3] - 1));
    const __m256 last8 = _mm256_set_m128 (last4, last4);
    const __m128i offset4 = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (offsets));
    const __m256i offset8 = _mm256_set_m128i (offset4, offset4);

    // The phases stepped here lie in [+0, 1), where the read's clamp to
    // [0, 1] changes nothing.
    auto read = [&] (__m128 first, __m128 second)
    {
        const __m256 p = _mm256_set_m128 (second, first);
        const __m256 t = _mm256_mul_ps (size8, p);
        const __m256i i = _mm256_cvttps_epi32 (_mm256_min_ps (t, last8));
        const __m256i at = _mm256_add_epi32 (i, offset8);
        // Each index's two neighbours in one 64-bit load (cheaper here than
        // a gather): lanes 0, 1, 4, 5 into low and 2, 3, 6, 7 into high, so
        // that one in-lane shuffle of both leaves every sample in its lane.
        const __m128i at0 = _mm256_castsi256_si128 (at);
        const __m128i at1 = _mm256_extracti128_si256 (at, 1);
        // Unaligned 64-bit loads (a float's alignment only).
        auto pairs = [base] (int a, int b)
        {
            const __m128i pairA = _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (base + (unsigned) a));
            return _mm_loadh_pi (_mm_castsi128_ps (pairA), reinterpret_cast<const __m64*> (base + (unsigned) b));
        };
        const __m256 low = _mm256_set_m128 (pairs (_mm_cvtsi128_si32 (at1), _mm_extract_epi32 (at1, 1)),
                                            pairs (_mm_cvtsi128_si32 (at0), _mm_extract_epi32 (at0, 1)));
        const __m256 high = _mm256_set_m128 (pairs (_mm_extract_epi32 (at1, 2), _mm_extract_epi32 (at1, 3)),
                                             pairs (_mm_extract_epi32 (at0, 2), _mm_extract_epi32 (at0, 3)));
        const __m256 x0 = _mm256_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0));
        const __m256 x1 = _mm256_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1));
        const __m256 f = _mm256_sub_ps (t, _mm256_cvtepi32_ps (i));
        return _mm256_add_ps (x0, _mm256_mul_ps (_mm256_sub_ps (x1, x0), f));
    };

    const float* d0 = data[0];
    const float* d1 = data[1];
    const float* d2 = data[2];
    const float* d3 = data[3];
    __m128 phase = _mm_loadu_ps (phases);

    int i = start;
    if constexpr (Steady)
    {
        const __m128 inc = _mm_mul_ps (_mm_setr_ps (d0[0], d1[0], d2[0], d3[0]), scaleV);
        if (_mm_movemask_ps (_mm_cmplt_ps (_mm_and_ps (inc, absMask), one)) != 0xf)
            return i;

        if (_mm_movemask_ps (_mm_cmplt_ps (inc, zero)) == 0)
        {
            // The reads run one group ahead of the filters, whose chain
            // would otherwise hold them back.
            if (i + 4 <= count)
            {
                __m128 r0, r1, r2, r3;
                wrapFourRisingStepsLanes<Sse2> (phase, inc, r0, r1, r2, r3, zero, one);
                __m256 w01 = read (r0, r1), w23 = read (r2, r3);
                for (; i + 8 <= count; i += 4)
                {
                    wrapFourRisingStepsLanes<Sse2> (phase, inc, r0, r1, r2, r3, zero, one);
                    const __m256 n01 = read (r0, r1), n23 = read (r2, r3);
                    take (i, w01, w23);
                    w01 = n01;
                    w23 = n23;
                }
                take (i, w01, w23);
                i += 4;
            }
        }
        else
        {
            for (; i + 4 <= count; i += 4)
            {
                __m128 r0 = inc, r1 = inc, r2 = inc, r3 = inc;
                wrapFourStepsLanes<Sse2> (phase, r0, r1, r2, r3, zero, one);
                take (i, read (r0, r1), read (r2, r3));
            }
        }

        _mm_storeu_ps (phases, phase);
        return i;
    }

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

        wrapFourStepsLanes<Sse2> (phase, r0, r1, r2, r3, zero, one);

        take (i, read (r0, r1), read (r2, r3));
    }

    _mm_storeu_ps (phases, phase);
    return i;
}
} // namespace

void wavetableReadLinearAvx2 (const float* table, int size, float* samples, int count) noexcept
{
    readLinearLanes<Avx2> (table, size, samples, count);
}

int wavetableStepReadAvx2 (float* const* data, float* phases, float scale, const float* base, const int* offsets,
                           const int* sizes, int start, int count) noexcept
{
    float* d0 = data[0];
    float* d1 = data[1];
    float* d2 = data[2];
    float* d3 = data[3];

    return stepReadLanes<false> (data, phases, scale, base, offsets, sizes, start, count, [=] (int i, __m256 w01, __m256 w23)
    {
        __m128 r0 = _mm256_castps256_ps128 (w01);
        __m128 r1 = _mm256_extractf128_ps (w01, 1);
        __m128 r2 = _mm256_castps256_ps128 (w23);
        __m128 r3 = _mm256_extractf128_ps (w23, 1);

        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
        _mm_storeu_ps (d0 + i, r0);
        _mm_storeu_ps (d1 + i, r1);
        _mm_storeu_ps (d2 + i, r2);
        _mm_storeu_ps (d3 + i, r3);
    });
}

int wavetableStepReadDownAvx2 (float* const* data, float* phases, float scale, const float* base, const int* offsets,
                               const int* sizes, WavetableLanes::DownFilters& filters, float* const* outs, int start,
                               int count, bool steady) noexcept
{
    // Lanes 0-3 run the direct paths of the four accumulators on the even
    // samples, lanes 4-7 the delayed paths on the odd ones, which is how the
    // reads leave them.
    alignas (32) float alpha[2][8], state[2][8];
    for (int k = 0; k < WavetableLanes::phaseLanes; ++k)
        for (int slot = 0; slot < 2; ++slot)
        {
            alpha[slot][k] = filters.alpha[k][slot];
            alpha[slot][4 + k] = filters.alpha[k][2 + slot];
            state[slot][k] = filters.state[k][slot];
            state[slot][4 + k] = filters.state[k][2 + slot];
        }

    const __m256 alpha0 = _mm256_load_ps (alpha[0]);
    const __m256 alpha1 = _mm256_load_ps (alpha[1]);
    __m256 state0 = _mm256_load_ps (state[0]);
    __m256 state1 = _mm256_load_ps (state[1]);
    __m128 delayed = _mm_loadu_ps (filters.delay);
    const __m128 half = _mm_set1_ps (0.5f);

    // One output of each accumulator: (the delayed path's previous output
    // + the direct path's) * 0.5.
    auto step = [&] (__m256 input)
    {
        const __m256 first = _mm256_add_ps (_mm256_mul_ps (alpha0, input), state0);
        state0 = _mm256_sub_ps (input, _mm256_mul_ps (alpha0, first));
        const __m256 second = _mm256_add_ps (_mm256_mul_ps (alpha1, first), state1);
        state1 = _mm256_sub_ps (first, _mm256_mul_ps (alpha1, second));
        const __m128 output = _mm_mul_ps (_mm_add_ps (delayed, _mm256_castps256_ps128 (second)), half);
        delayed = _mm256_extractf128_ps (second, 1);
        return output;
    };

    float* o0 = outs[0];
    float* o1 = outs[1];
    float* o2 = outs[2];
    float* o3 = outs[3];

    auto take = [&] (int i, __m256 w01, __m256 w23)
    {
        const __m128 y0 = step (w01);
        const __m128 y1 = step (w23);
        // Two outputs of each accumulator.
        const __m128 low = _mm_unpacklo_ps (y0, y1);
        const __m128 high = _mm_unpackhi_ps (y0, y1);
        const auto at = (unsigned) i / 2u;
        _mm_storel_pi (reinterpret_cast<__m64*> (o0 + at), low);
        _mm_storeh_pi (reinterpret_cast<__m64*> (o1 + at), low);
        _mm_storel_pi (reinterpret_cast<__m64*> (o2 + at), high);
        _mm_storeh_pi (reinterpret_cast<__m64*> (o3 + at), high);
    };
    const int end = steady ? stepReadLanes<true> (data, phases, scale, base, offsets, sizes, start, count, take)
                           : stepReadLanes<false> (data, phases, scale, base, offsets, sizes, start, count, take);

    _mm256_store_ps (state[0], state0);
    _mm256_store_ps (state[1], state1);
    _mm_storeu_ps (filters.delay, delayed);
    for (int k = 0; k < WavetableLanes::phaseLanes; ++k)
        for (int slot = 0; slot < 2; ++slot)
        {
            filters.state[k][slot] = state[slot][k];
            filters.state[k][2 + slot] = state[slot][4 + k];
        }
    return end;
}
} // namespace vxdsp
