// Two pairs of plucked strings in one AVX2 register. This file alone is
// compiled for AVX2 and is only called where the processor has it.
#include "engine/voice/osc/PluckStringPair.h"

#include "engine/voice/osc/PluckStringPairKernel.h"

#include <immintrin.h>

namespace
{
// A pair in each 128-bit half, whose lanes are laid out as OnePair's.
struct TwoPairs
{
    using Reg = __m256;
    static constexpr int pairs = 2;

    static Reg zero() noexcept { return _mm256_setzero_ps(); }
    static Reg set1 (float v) noexcept { return _mm256_set1_ps (v); }
    static Reg add (Reg a, Reg b) noexcept { return _mm256_add_ps (a, b); }
    static Reg sub (Reg a, Reg b) noexcept { return _mm256_sub_ps (a, b); }
    static Reg mul (Reg a, Reg b) noexcept { return _mm256_mul_ps (a, b); }
    // mask: all bits set or none in each lane.
    static Reg select (Reg mask, Reg a, Reg b) noexcept { return _mm256_blendv_ps (b, a, mask); }
    static Reg join (const __m128* halves) noexcept { return _mm256_set_m128 (halves[1], halves[0]); }
    static __m128 half (Reg v, int j) noexcept { return j == 0 ? _mm256_castps256_ps128 (v) : _mm256_extractf128_ps (v, 1); }
    template <int imm>
    static Reg shuffle (Reg a, Reg b) noexcept { return _mm256_shuffle_ps (a, b, imm); }
    static Reg lowHalves (Reg a, Reg b) noexcept { return _mm256_shuffle_ps (a, b, _MM_SHUFFLE (1, 0, 1, 0)); }
    static Reg upperOf (Reg a) noexcept { return _mm256_shuffle_ps (a, a, _MM_SHUFFLE (3, 2, 3, 2)); }
    static Reg blendUpper (Reg a, Reg b) noexcept { return _mm256_blend_ps (a, b, 0xcc); }

    static Reg laneMask (bool low, bool high) noexcept
    {
        const int l = low ? -1 : 0, h = high ? -1 : 0;
        return _mm256_castsi256_ps (_mm256_setr_epi32 (l, l, h, h, l, l, h, h));
    }

    // Zero where a is not finite (all exponent bits set).
    static Reg zeroNonFinite (Reg a) noexcept
    {
        const __m256i exponent = _mm256_set1_epi32 (0x7f800000);
        const __m256i bits = _mm256_and_si256 (_mm256_castps_si256 (a), exponent);
        return _mm256_andnot_ps (_mm256_castsi256_ps (_mm256_cmpeq_epi32 (bits, exponent)), a);
    }
};
} // namespace

void PluckStringPair::runTwoWide (String* const* a, float* const* aData, String* const* b, float* const* bData, int n) noexcept
{
    runPipelines<TwoPairs, 1> (a, aData, b, bData, n);
}
