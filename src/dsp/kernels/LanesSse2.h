#pragma once

// Four float lanes in one SSE2 register, for the lane kernel templates.
// Internal linkage: each kernel file has its own copy.

#include <cstddef>
#include <emmintrin.h>
#include <xmmintrin.h>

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

    // x0 = base[i], x1 = base[i + 1] for the i of each lane.
    static void gatherNeighbours (const float* base, Int index, Reg& x0, Reg& x1) noexcept
    {
        loadPairs (base, index, 1, x0, x1);
    }

    // Reads width values from each of width rows at `offset` and writes them
    // lane-interleaved: value i of row l to out[i * outStride + l].
    static void transposeIn (const float* const* rows, int offset, float* out, int outStride) noexcept
    {
        Reg r0 = _mm_loadu_ps (rows[0] + offset), r1 = _mm_loadu_ps (rows[1] + offset);
        Reg r2 = _mm_loadu_ps (rows[2] + offset), r3 = _mm_loadu_ps (rows[3] + offset);
        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
        _mm_store_ps (out, r0);
        _mm_store_ps (out + outStride, r1);
        _mm_store_ps (out + 2 * outStride, r2);
        _mm_store_ps (out + 3 * outStride, r3);
    }

    // The reverse: value i of lane l at in[i * inStride + l] to rows[l][offset + i].
    static void transposeOut (const float* in, int inStride, float* const* rows, int offset) noexcept
    {
        Reg r0 = _mm_load_ps (in), r1 = _mm_load_ps (in + inStride);
        Reg r2 = _mm_load_ps (in + 2 * inStride), r3 = _mm_load_ps (in + 3 * inStride);
        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
        _mm_storeu_ps (rows[0] + offset, r0);
        _mm_storeu_ps (rows[1] + offset, r1);
        _mm_storeu_ps (rows[2] + offset, r2);
        _mm_storeu_ps (rows[3] + offset, r3);
    }

    static Reg loadu (const float* p) noexcept { return _mm_loadu_ps (p); }
    static void storeu (float* p, Reg v) noexcept { _mm_storeu_ps (p, v); }
    static Reg div (Reg a, Reg b) noexcept { return _mm_div_ps (a, b); }
    static Reg andBits (Reg a, Reg b) noexcept { return _mm_and_ps (a, b); }
    static Reg andNotBits (Reg a, Reg b) noexcept { return _mm_andnot_ps (a, b); } // ~a & b
    static Reg orBits (Reg a, Reg b) noexcept { return _mm_or_ps (a, b); }
    static Reg lessThan (Reg a, Reg b) noexcept { return _mm_cmplt_ps (a, b); }
    static Reg greaterThan (Reg a, Reg b) noexcept { return _mm_cmpgt_ps (a, b); }
    static Reg greaterEqual (Reg a, Reg b) noexcept { return _mm_cmpge_ps (a, b); }
    static bool anySet (Reg mask) noexcept { return _mm_movemask_ps (mask) != 0; }
    // Whether low <= v <= high in every lane (not where v is NaN).
    static bool allWithin (Reg v, Reg low, Reg high) noexcept
    {
        return _mm_movemask_ps (_mm_and_ps (_mm_cmpge_ps (v, low), _mm_cmple_ps (v, high))) == 0xf;
    }
    static float firstLane (Reg v) noexcept { return _mm_cvtss_f32 (v); }
    static Reg broadcastLast (Reg v) noexcept { return _mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 3, 3, 3)); }

    // Lane l + 1 takes lane l of v, lane 0 takes lane 0 of first.
    static Reg shiftLanesUp (Reg v, Reg first) noexcept
    {
        return _mm_move_ss (_mm_shuffle_ps (v, v, _MM_SHUFFLE (2, 1, 0, 3)), first);
    }

    // True with k = lane 0 when every lane of i holds the same value.
    static bool allLanesEqual (Int i, int& k) noexcept
    {
        k = _mm_cvtsi128_si32 (i);
        return _mm_movemask_ps (_mm_castsi128_ps (_mm_cmpeq_epi32 (i, _mm_set1_epi32 (k)))) == 0xf;
    }

    // point = pairs[2 k], step = pairs[2 k + 1] for the k of each lane.
    static void gatherPairs (const float* pairs, Int k, Reg& point, Reg& step) noexcept
    {
        loadPairs (pairs, k, 2, point, step);
    }

    // The same for indices known to be at least 0: an index read as unsigned
    // needs no sign extension before its read, one step less on a recursion.
    static void gatherPointSteps (const float* pairs, Int k, Reg& point, Reg& step) noexcept
    {
        alignas (16) unsigned int at[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (at), k);
        const auto pairAt = [pairs] (unsigned int index) { return pairs + 2 * (std::size_t) index; };
        // Two lanes' pairs in one register each: point a, step a, point b, step b.
        const auto twoPairs = [] (const float* a, const float* b)
        {
            const Reg low = _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (a)));
            return _mm_loadh_pi (low, reinterpret_cast<const __m64*> (b));
        };
        const Reg ab = twoPairs (pairAt (at[0]), pairAt (at[1]));
        const Reg cd = twoPairs (pairAt (at[2]), pairAt (at[3]));
        point = _mm_shuffle_ps (ab, cd, _MM_SHUFFLE (2, 0, 2, 0));
        step = _mm_shuffle_ps (ab, cd, _MM_SHUFFLE (3, 1, 3, 1));
    }

    // first = values[spacing k], second = values[spacing k + 1] for the k of
    // each lane, the two values of a lane in one 64-bit load.
    static void loadPairs (const float* values, Int k, int spacing, Reg& first, Reg& second) noexcept
    {
        alignas (16) int at[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (at), k);
        // An unaligned 64-bit load: neighbouring values need not start on 8 bytes.
        const auto pairAt = [values, spacing] (int index)
        { return _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (values + spacing * index))); };
        const Reg ab = _mm_unpacklo_ps (pairAt (at[0]), pairAt (at[1]));   // first a, first b, second a, second b
        const Reg cd = _mm_unpacklo_ps (pairAt (at[2]), pairAt (at[3]));
        first = _mm_movelh_ps (ab, cd);
        second = _mm_movehl_ps (cd, ab);
    }

    static Reg xorBits (Reg a, Reg b) noexcept { return _mm_xor_ps (a, b); }
    // True where a >= b fails, NaN included.
    static Reg notGreaterEqual (Reg a, Reg b) noexcept { return _mm_cmpnge_ps (a, b); }
    // mask ? a : b, lane by lane (mask lanes all ones or all zeros).
    static Reg select (Reg mask, Reg a, Reg b) noexcept { return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b)); }
};

// One lane in the low float of an SSE2 register, for a kernel that runs a
// lone channel: the same operations as one lane of Sse2, without the three
// lanes that carry nothing. Loads clear the upper lanes and the arithmetic is
// on whole registers, so that the compiler may take either operand of a sum or
// product from memory; the upper lanes stay zero. Indices stay in a register
// too: truncated and converted back without a trip through an integer
// register, the shorter way on the feedback's recursion.
struct Sse2Single
{
    using Reg = __m128;
    using Int = __m128i;
    static constexpr int width = 1;

    static Reg load (const float* p) noexcept { return _mm_load_ss (p); }
    static void store (float* p, Reg v) noexcept { _mm_store_ss (p, v); }
    static Reg set1 (float v) noexcept { return _mm_set_ss (v); }
    static Reg add (Reg a, Reg b) noexcept { return _mm_add_ps (a, b); }
    static Reg sub (Reg a, Reg b) noexcept { return _mm_sub_ps (a, b); }
    static Reg mul (Reg a, Reg b) noexcept { return _mm_mul_ps (a, b); }
    // A NaN in the first operand gives the second.
    static Reg min (Reg a, Reg b) noexcept { return _mm_min_ps (a, b); }
    static Reg max (Reg a, Reg b) noexcept { return _mm_max_ps (a, b); }
    static Reg zeroNaN (Reg a) noexcept { return _mm_and_ps (a, _mm_cmpord_ps (a, a)); }
    static Int truncate (Reg a) noexcept { return _mm_cvttps_epi32 (a); }
    static Reg toFloat (Int i) noexcept { return _mm_cvtepi32_ps (i); }

    // point = pairs[2 k], step = pairs[2 k + 1] for k >= 0 (read as unsigned:
    // no sign extension before the read).
    static void gatherPointSteps (const float* pairs, Int k, Reg& point, Reg& step) noexcept
    {
        const float* at = pairs + 2 * (std::size_t) (unsigned int) _mm_cvtsi128_si32 (k);
        point = _mm_load_ss (at);
        step = _mm_load_ss (at + 1);
    }

    // Whether low <= v <= high (not where v is NaN).
    static bool allWithin (Reg v, Reg low, Reg high) noexcept { return _mm_comige_ss (v, low) && _mm_comile_ss (v, high); }

    // Two independent recursions side by side: a in lane 0, b in lane 1, the
    // upper lanes zero; first and second take them out again.
    static Reg pair (Reg a, Reg b) noexcept { return _mm_unpacklo_ps (a, b); }
    static Reg first (Reg p) noexcept { return _mm_move_ss (_mm_setzero_ps(), p); }
    static Reg second (Reg p) noexcept { return _mm_castsi128_ps (_mm_srli_si128 (_mm_castps_si128 (p), 4)); }
};
} // namespace
} // namespace vxdsp
