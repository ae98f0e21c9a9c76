/*
 * Runs the plucked-string kernel on SSE2 registers and picks the register width for two voices.
 * OnePair supplies the lane operations that the kernel's pipeline is built from, so one pair fills
 * one register. A single voice takes one such pipeline; two voices take either two of them stepped
 * together or the AVX2 form, where both pairs share a register.
 */
#include "engine/voice/osc/PluckStringPair.h"

#include "dsp/kernels/SimdDispatch.h"
#include "engine/voice/osc/PluckStringPairKernel.h"

namespace
{
// One pair of strings in an SSE2 register.
struct OnePair
{
    using Reg = __m128;
    static constexpr int pairs = 1;

    static Reg zero() noexcept { return _mm_setzero_ps(); }
    static Reg set1 (float v) noexcept { return _mm_set1_ps (v); }
    static Reg add (Reg a, Reg b) noexcept { return _mm_add_ps (a, b); }
    static Reg sub (Reg a, Reg b) noexcept { return _mm_sub_ps (a, b); }
    static Reg mul (Reg a, Reg b) noexcept { return _mm_mul_ps (a, b); }
    // Merges bit by bit, so each mask lane must be all ones or all zeros.
    static Reg select (Reg mask, Reg a, Reg b) noexcept { return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b)); }
    static Reg join (const __m128* halves) noexcept { return halves[0]; }
    // The index is ignored: with one pair per register it can only be 0.
    static __m128 half (Reg v, int) noexcept { return v; }
    template <int imm>
    static Reg shuffle (Reg a, Reg b) noexcept { return _mm_shuffle_ps (a, b, imm); }
    static Reg lowHalves (Reg a, Reg b) noexcept { return _mm_movelh_ps (a, b); }
    static Reg upperOf (Reg a) noexcept { return _mm_movehl_ps (a, a); }
    static Reg blendUpper (Reg a, Reg b) noexcept { return _mm_shuffle_ps (a, b, _MM_SHUFFLE (3, 2, 1, 0)); }

    static Reg laneMask (bool low, bool high) noexcept
    {
        // -1 has all bits set, as select() needs.
        const int l = low ? -1 : 0, h = high ? -1 : 0;
        return _mm_castsi128_ps (_mm_setr_epi32 (l, l, h, h));
    }

    // Zero where a is not finite (all exponent bits set).
    static Reg zeroNonFinite (Reg a) noexcept
    {
        const __m128i exponent = _mm_set1_epi32 (0x7f800000);
        // Dropping sign and mantissa lets one integer compare catch both infinities and NaN; 1.0f
        // leaves 0x3f800000, which differs, so it passes unchanged.
        const __m128i bits = _mm_and_si128 (_mm_castps_si128 (a), exponent);
        return _mm_andnot_ps (_mm_castsi128_ps (_mm_cmpeq_epi32 (bits, exponent)), a);
    }
};
} // namespace

void PluckStringPair::run (String& a, float* aData, String& b, float* bData, int n) noexcept
{
    // One-element arrays, since the kernel indexes its strings and buffers by pair.
    String* as[1] { &a };
    String* bs[1] { &b };
    runPipelines<OnePair, 1> (as, &aData, bs, &bData, n);
}

void PluckStringPair::runTwo (String* const* a, float* const* aData, String* const* b, float* const* bData, int n) noexcept
{
    runTwoAtWidth (vxdsp::SimdDispatch::laneWidth(), a, aData, b, bData, n);
}

void PluckStringPair::runTwoAtWidth (int width, String* const* a, float* const* aData, String* const* b,
                                     float* const* bData, int n) noexcept
{
    // Width 8 without AVX2 present falls back to SSE2, as the wide code's instructions would fault
    // there.
    if (width >= vxdsp::SimdDispatch::wideWidth && vxdsp::SimdDispatch::wideLanesAvailable())
        runTwoWide (a, aData, b, bData, n);
    else
        runPipelines<OnePair, 2> (a, aData, b, bData, n);
}
