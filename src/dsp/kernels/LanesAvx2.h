#pragma once

// Eight float lanes in one AVX2 register, for the lane kernel templates.
// Only files compiled for AVX2 include it (internal linkage).

#include <immintrin.h>

namespace vxdsp
{
namespace
{
// Eight lanes in one AVX2 register.
struct Avx2
{
    using Reg = __m256;
    using Int = __m256i;
    static constexpr int width = 8;

    static Reg load (const float* p) noexcept { return _mm256_load_ps (p); }
    static void store (float* p, Reg v) noexcept { _mm256_store_ps (p, v); }
    static Reg set1 (float v) noexcept { return _mm256_set1_ps (v); }
    static Reg add (Reg a, Reg b) noexcept { return _mm256_add_ps (a, b); }
    static Reg sub (Reg a, Reg b) noexcept { return _mm256_sub_ps (a, b); }
    static Reg mul (Reg a, Reg b) noexcept { return _mm256_mul_ps (a, b); }
    // A NaN in the first operand gives the second.
    static Reg min (Reg a, Reg b) noexcept { return _mm256_min_ps (a, b); }
    static Reg max (Reg a, Reg b) noexcept { return _mm256_max_ps (a, b); }
    static Reg zeroNaN (Reg a) noexcept { return _mm256_and_ps (a, _mm256_cmp_ps (a, a, _CMP_ORD_Q)); }
    static Int truncate (Reg a) noexcept { return _mm256_cvttps_epi32 (a); }
    static Reg toFloat (Int i) noexcept { return _mm256_cvtepi32_ps (i); }
    static Reg gather (const float* base, Int index) noexcept { return _mm256_i32gather_ps (base, index, 4); }
};
} // namespace
} // namespace vxdsp
