// The DC blockers eight channels to a register. This file alone is compiled
// for AVX2 and is only called where the processor has it.
#include "engine/voice/VoiceDcBlocker.h"

#include <immintrin.h>

namespace
{
// Four samples of four channels in each 128-bit half, turned from one
// channel a register to one sample a register (and back: it is its own
// inverse), as _MM_TRANSPOSE4_PS does in each half.
inline void transposeHalves (__m256& r0, __m256& r1, __m256& r2, __m256& r3) noexcept
{
    const __m256 t0 = _mm256_unpacklo_ps (r0, r1), t1 = _mm256_unpackhi_ps (r0, r1);
    const __m256 t2 = _mm256_unpacklo_ps (r2, r3), t3 = _mm256_unpackhi_ps (r2, r3);
    r0 = _mm256_shuffle_ps (t0, t2, 0x44);
    r1 = _mm256_shuffle_ps (t0, t2, 0xee);
    r2 = _mm256_shuffle_ps (t1, t3, 0x44);
    r3 = _mm256_shuffle_ps (t1, t3, 0xee);
}

// Q registers of eight channels, their recursions overlapping; register q
// holds channels 8q to 8q + 3 in its low half and 8q + 4 to 8q + 7 in its
// high half. A register short of channels reads its first channel's samples
// into the empty lanes and stores nothing of them (full: none is short).
template <int Q, bool full>
int processOctets (float* const* samples, float* x1s, float* y1s, int count, int n) noexcept
{
    float* rows[(size_t) Q][8];
    int counts[(size_t) Q];
    __m256 x1[(size_t) Q], y1[(size_t) Q];

    for (int q = 0; q < Q; ++q)
    {
        counts[q] = full ? 8 : (count - 8 * q < 0 ? 0 : (count - 8 * q > 8 ? 8 : count - 8 * q));
        alignas (32) float x[8] {}, y[8] {};

        for (int k = 0; k < 8; ++k)
        {
            const bool real = k < counts[q];
            rows[q][k] = samples[8 * q + (real ? k : 0)];
            x[k] = real ? x1s[8 * q + k] : 0.0f;
            y[k] = real ? y1s[8 * q + k] : 0.0f;
        }

        x1[q] = _mm256_load_ps (x);
        y1[q] = _mm256_load_ps (y);
    }

    const __m256 c = _mm256_set1_ps (VoiceDcBlocker::coefficient);
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        for (int q = 0; q < Q; ++q)
        {
            __m256 s[4];
            for (int j = 0; j < 4; ++j)
                s[j] = _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_loadu_ps (rows[q][j] + i)),
                                             _mm_loadu_ps (rows[q][j + 4] + i), 1);
            transposeHalves (s[0], s[1], s[2], s[3]);

            for (auto& x : s)
            {
                const __m256 y = _mm256_add_ps (_mm256_sub_ps (x, x1[q]), _mm256_mul_ps (c, y1[q]));
                x1[q] = x;
                y1[q] = y;
                x = y;
            }

            transposeHalves (s[0], s[1], s[2], s[3]);

            for (int j = 0; j < 4; ++j)
            {
                if (full || j < counts[q])
                    _mm_storeu_ps (rows[q][j] + i, _mm256_castps256_ps128 (s[j]));
                if (full || j + 4 < counts[q])
                    _mm_storeu_ps (rows[q][j + 4] + i, _mm256_extractf128_ps (s[j], 1));
            }
        }
    }

    for (int q = 0; q < Q; ++q)
    {
        alignas (32) float x[8], y[8];
        _mm256_store_ps (x, x1[q]);
        _mm256_store_ps (y, y1[q]);

        for (int k = 0; k < counts[q]; ++k)
        {
            x1s[8 * q + k] = x[k];
            y1s[8 * q + k] = y[k];
        }
    }

    return i;
}
} // namespace

int VoiceDcBlocker::processWide (float* const* samples, float* x1, float* y1, int count, int n) noexcept
{
    if (count <= 8)
        return count == 8 ? processOctets<1, true> (samples, x1, y1, count, n)
                          : processOctets<1, false> (samples, x1, y1, count, n);

    return count == 16 ? processOctets<2, true> (samples, x1, y1, count, n)
                       : processOctets<2, false> (samples, x1, y1, count, n);
}
