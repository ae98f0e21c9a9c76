#pragma once

// Four float lanes in one SSE2 register, for the lane kernel templates.
// Internal linkage: each kernel file has its own copy.

#include <emmintrin.h>

namespace vxdsp
{
namespace
{
// Four lanes in one SSE2 register.
struct Sse2
{
    using Reg = __m128;
    using Int = __m128i;
    static constexpr int width = 4;

    static Reg load (const float* p) noexcept { return _mm_load_ps (p); }
    static void store (float* p, Reg v) noexcept { _mm_store_ps (p, v); }
    static Reg set1 (float v) noexcept { return _mm_set1_ps (v); }
    static Reg add (Reg a, Reg b) noexcept { return _mm_add_ps (a, b); }
    static Reg sub (Reg a, Reg b) noexcept { return _mm_sub_ps (a, b); }
    static Reg mul (Reg a, Reg b) noexcept { return _mm_mul_ps (a, b); }
    // A NaN in the first operand gives the second.
    static Reg min (Reg a, Reg b) noexcept { return _mm_min_ps (a, b); }
    static Reg max (Reg a, Reg b) noexcept { return _mm_max_ps (a, b); }
    static Reg zeroNaN (Reg a) noexcept { return _mm_and_ps (a, _mm_cmpord_ps (a, a)); }
    static Int truncate (Reg a) noexcept { return _mm_cvttps_epi32 (a); }
    static Reg toFloat (Int i) noexcept { return _mm_cvtepi32_ps (i); }

    static Reg gather (const float* base, Int index) noexcept
    {
        alignas (16) int i[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (i), index);
        return _mm_setr_ps (base[i[0]], base[i[1]], base[i[2]], base[i[3]]);
    }
};
} // namespace
} // namespace vxdsp
