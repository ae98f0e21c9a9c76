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

    // x0 = base[i], x1 = base[i + 1] for the i of each lane: both values of
    // a lane in one 64-bit element, a gather of four for each half.
    static void gatherNeighbours (const float* base, Int index, Reg& x0, Reg& x1) noexcept
    {
        const auto* pairs = reinterpret_cast<const double*> (base);
        const Reg low = _mm256_castpd_ps (_mm256_i32gather_pd (pairs, _mm256_castsi256_si128 (index), 4));
        const Reg high = _mm256_castpd_ps (_mm256_i32gather_pd (pairs, _mm256_extracti128_si256 (index, 1), 4));
        // Lanes 0, 1, 4, 5 | 2, 3, 6, 7 of the evens and odds, then in order.
        const Reg evens = _mm256_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0));
        const Reg odds = _mm256_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1));
        x0 = _mm256_castpd_ps (_mm256_permute4x64_pd (_mm256_castps_pd (evens), _MM_SHUFFLE (3, 1, 2, 0)));
        x1 = _mm256_castpd_ps (_mm256_permute4x64_pd (_mm256_castps_pd (odds), _MM_SHUFFLE (3, 1, 2, 0)));
    }

    // Reads width values from each of width rows at `offset` and writes them
    // lane-interleaved: value i of row l to out[i * outStride + l].
    static void transposeIn (const float* const* rows, int offset, float* out, int outStride) noexcept
    {
        Reg r[8];
        for (int l = 0; l < 8; ++l)
            r[l] = _mm256_loadu_ps (rows[l] + offset);
        transpose (r);
        for (int i = 0; i < 8; ++i)
            _mm256_store_ps (out + i * outStride, r[i]);
    }

    // The reverse: value i of lane l at in[i * inStride + l] to rows[l][offset + i].
    static void transposeOut (const float* in, int inStride, float* const* rows, int offset) noexcept
    {
        Reg r[8];
        for (int i = 0; i < 8; ++i)
            r[i] = _mm256_load_ps (in + i * inStride);
        transpose (r);
        for (int l = 0; l < 8; ++l)
            _mm256_storeu_ps (rows[l] + offset, r[l]);
    }

    static void transpose (Reg* r) noexcept
    {
        const Reg t0 = _mm256_unpacklo_ps (r[0], r[1]), t1 = _mm256_unpackhi_ps (r[0], r[1]);
        const Reg t2 = _mm256_unpacklo_ps (r[2], r[3]), t3 = _mm256_unpackhi_ps (r[2], r[3]);
        const Reg t4 = _mm256_unpacklo_ps (r[4], r[5]), t5 = _mm256_unpackhi_ps (r[4], r[5]);
        const Reg t6 = _mm256_unpacklo_ps (r[6], r[7]), t7 = _mm256_unpackhi_ps (r[6], r[7]);
        const Reg u0 = _mm256_shuffle_ps (t0, t2, 0x44), u1 = _mm256_shuffle_ps (t0, t2, 0xee);
        const Reg u2 = _mm256_shuffle_ps (t1, t3, 0x44), u3 = _mm256_shuffle_ps (t1, t3, 0xee);
        const Reg u4 = _mm256_shuffle_ps (t4, t6, 0x44), u5 = _mm256_shuffle_ps (t4, t6, 0xee);
        const Reg u6 = _mm256_shuffle_ps (t5, t7, 0x44), u7 = _mm256_shuffle_ps (t5, t7, 0xee);
        r[0] = _mm256_permute2f128_ps (u0, u4, 0x20);
        r[1] = _mm256_permute2f128_ps (u1, u5, 0x20);
        r[2] = _mm256_permute2f128_ps (u2, u6, 0x20);
        r[3] = _mm256_permute2f128_ps (u3, u7, 0x20);
        r[4] = _mm256_permute2f128_ps (u0, u4, 0x31);
        r[5] = _mm256_permute2f128_ps (u1, u5, 0x31);
        r[6] = _mm256_permute2f128_ps (u2, u6, 0x31);
        r[7] = _mm256_permute2f128_ps (u3, u7, 0x31);
    }

    static Reg loadu (const float* p) noexcept { return _mm256_loadu_ps (p); }
    static void storeu (float* p, Reg v) noexcept { _mm256_storeu_ps (p, v); }
    static Reg div (Reg a, Reg b) noexcept { return _mm256_div_ps (a, b); }
    static Reg andBits (Reg a, Reg b) noexcept { return _mm256_and_ps (a, b); }
    static Reg andNotBits (Reg a, Reg b) noexcept { return _mm256_andnot_ps (a, b); } // ~a & b
    static Reg orBits (Reg a, Reg b) noexcept { return _mm256_or_ps (a, b); }
    static Reg lessThan (Reg a, Reg b) noexcept { return _mm256_cmp_ps (a, b, _CMP_LT_OQ); }
    static Reg greaterThan (Reg a, Reg b) noexcept { return _mm256_cmp_ps (a, b, _CMP_GT_OQ); }
    static Reg greaterEqual (Reg a, Reg b) noexcept { return _mm256_cmp_ps (a, b, _CMP_GE_OQ); }
    static bool anySet (Reg mask) noexcept { return _mm256_movemask_ps (mask) != 0; }
    // Whether low <= v <= high in every lane (not where v is NaN).
    static bool allWithin (Reg v, Reg low, Reg high) noexcept
    {
        return _mm256_movemask_ps (_mm256_and_ps (_mm256_cmp_ps (v, low, _CMP_GE_OQ), _mm256_cmp_ps (v, high, _CMP_LE_OQ))) == 0xff;
    }
    static float firstLane (Reg v) noexcept { return _mm256_cvtss_f32 (v); }
    static Reg broadcastLast (Reg v) noexcept { return _mm256_permutevar8x32_ps (v, _mm256_set1_epi32 (7)); }

    // Lane l + 1 takes lane l of v, lane 0 takes lane 0 of first.
    static Reg shiftLanesUp (Reg v, Reg first) noexcept
    {
        return _mm256_blend_ps (_mm256_permutevar8x32_ps (v, _mm256_setr_epi32 (7, 0, 1, 2, 3, 4, 5, 6)), first, 0x01);
    }

    // True with k = lane 0 when every lane of i holds the same value.
    static bool allLanesEqual (Int i, int& k) noexcept
    {
        k = _mm_cvtsi128_si32 (_mm256_castsi256_si128 (i));
        return _mm256_movemask_ps (_mm256_castsi256_ps (_mm256_cmpeq_epi32 (i, _mm256_set1_epi32 (k)))) == 0xff;
    }

    // point = pairs[2 k], step = pairs[2 k + 1] for the k of each lane, both
    // values of a lane in one 64-bit element, read with k scaled by 8 bytes.
    static void gatherPointSteps (const float* pairs, Int k, Reg& point, Reg& step) noexcept
    {
        const auto* both = reinterpret_cast<const double*> (pairs);
        const Reg low = _mm256_castpd_ps (_mm256_i32gather_pd (both, _mm256_castsi256_si128 (k), 8));
        const Reg high = _mm256_castpd_ps (_mm256_i32gather_pd (both, _mm256_extracti128_si256 (k, 1), 8));
        // Lanes 0, 1, 4, 5 | 2, 3, 6, 7 of the points and steps, then in order.
        const Reg points = _mm256_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0));
        const Reg steps = _mm256_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1));
        point = _mm256_castpd_ps (_mm256_permute4x64_pd (_mm256_castps_pd (points), _MM_SHUFFLE (3, 1, 2, 0)));
        step = _mm256_castpd_ps (_mm256_permute4x64_pd (_mm256_castps_pd (steps), _MM_SHUFFLE (3, 1, 2, 0)));
    }

    // point = pairs[2 k], step = pairs[2 k + 1] for the k of each lane.
    static void gatherPairs (const float* pairs, Int k, Reg& point, Reg& step) noexcept
    {
        const Int at = _mm256_slli_epi32 (k, 1);
        point = _mm256_i32gather_ps (pairs, at, 4);
        step = _mm256_i32gather_ps (pairs + 1, at, 4);
    }

    static Reg xorBits (Reg a, Reg b) noexcept { return _mm256_xor_ps (a, b); }
    // True where a >= b fails, NaN included.
    static Reg notGreaterEqual (Reg a, Reg b) noexcept { return _mm256_cmp_ps (a, b, _CMP_NGE_UQ); }
    // mask ? a : b, lane by lane (mask lanes all ones or all zeros).
    static Reg select (Reg mask, Reg a, Reg b) noexcept { return _mm256_blendv_ps (b, a, mask); }
};
} // namespace
} // namespace vxdsp
