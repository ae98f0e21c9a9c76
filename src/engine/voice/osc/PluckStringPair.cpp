#include "engine/voice/osc/PluckStringPair.h"

#include <emmintrin.h>

// The chain runs as a pipeline: in step t the DC blockers take sample t, the
// trebles t - 1, the combs t - 2, the loops t - 3 and the bodies t - 4, each
// from what the stage before gave in step t - 1. So the stages of a step do
// not wait on one another, and the like stages share a register: DC blockers
// (lanes 0, 1) with comb low-passes (2, 3), trebles (0, 1) with bodies (2, 3).
// The first and last four steps of a block leave the idle lanes' state alone.
namespace
{
using Cursor = vxdsp::LinearRingDelay::Cursor;

constexpr int depth = 4;   // steps from a sample's DC blocker to its body

__m128 lanes (float a, float b, float c = 0.0f, float d = 0.0f) noexcept
{
    return _mm_setr_ps (a, b, c, d);
}

__m128 loadLanes (const float* a, const float* b) noexcept
{
    return _mm_unpacklo_ps (_mm_load_ss (a), _mm_load_ss (b));
}

// The reverse of lanes(): lane 0 to a, 1 to b, 2 to c, 3 to d.
void unpackLanes (__m128 v, float& a, float& b, float& c, float& d) noexcept
{
    alignas (16) float f[4];
    _mm_store_ps (f, v);
    a = f[0];
    b = f[1];
    c = f[2];
    d = f[3];
}

// Lanes 0 and 1 to a and b.
void storeLanes (float* a, float* b, __m128 v) noexcept
{
    _mm_store_ss (a, v);
    _mm_store_ss (b, _mm_shuffle_ps (v, v, 1));
}

__m128 select (__m128 mask, __m128 a, __m128 b) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b));
}

__m128 interpolate (__m128 value1, __m128 value2, __m128 fraction) noexcept
{
    return _mm_add_ps (value1, _mm_mul_ps (fraction, _mm_sub_ps (value2, value1)));
}

// Any state: each line wraps where it must.
struct WrappingLines
{
    Cursor* const* lines;

    void push (int line, __m128 x, __m128& value1, __m128& value2) const noexcept
    {
        float a1, a2, b1, b2;
        lines[line]->push (_mm_cvtss_f32 (x), a1, a2);
        lines[line + 1]->push (_mm_cvtss_f32 (_mm_shuffle_ps (x, x, 1)), b1, b2);
        value1 = _mm_unpacklo_ps (_mm_set_ss (a1), _mm_set_ss (b1));
        value2 = _mm_unpacklo_ps (_mm_set_ss (a2), _mm_set_ss (b2));
    }
};

// A stretch of Cursor::unwrappedLength() pushes at most: plain indices.
struct StraightLines
{
    float* write[4];
    const float* read[4];
    int k = 0;

    explicit StraightLines (Cursor* const* lines) noexcept
    {
        for (int i = 0; i < 4; ++i)
        {
            write[i] = lines[i]->data + lines[i]->position;
            read[i] = lines[i]->data + lines[i]->readStart();
        }
    }

    void push (int line, __m128 x, __m128& value1, __m128& value2) const noexcept
    {
        storeLanes (write[line] - k, write[line + 1] - k, x);
        value1 = loadLanes (read[line] - k, read[line + 1] - k);
        value2 = loadLanes (read[line] - k + 1, read[line + 1] - k + 1);
    }
};

struct Pipeline
{
    // DC blockers in lanes 0, 1, comb low-passes in 2, 3.
    __m128 poleG, poleS, combGain;
    // Trebles in lanes 0, 1, bodies in 2, 3; a1x2 = 2 a1 and so on.
    __m128 a1, a2, a3, m0, m1, m2, s1, s2, a1x2, a2x2, a3x2;
    // Combs and loops in lanes 0, 1.
    __m128 combFraction, loopFraction, loopGain, feedback, lastOutput;
    // What each stage gave in the last step.
    __m128 poles = _mm_setzero_ps(), bells = _mm_setzero_ps(), loop = _mm_setzero_ps();

    Pipeline (const PluckStringPair::String& a, const PluckStringPair::String& b) noexcept
        : poleG (lanes (a.dcBlocker.getCoefficient(), b.dcBlocker.getCoefficient(),
                        a.position.lowPass.getCoefficient(), b.position.lowPass.getCoefficient())),
          poleS (lanes (a.dcBlocker.getState(), b.dcBlocker.getState(),
                        a.position.lowPass.getState(), b.position.lowPass.getState())),
          combGain (lanes (1.0f, 1.0f, a.position.gain, b.position.gain)),
          a1 (lanes (a.treble.a1, b.treble.a1, a.body.a1, b.body.a1)),
          a2 (lanes (a.treble.a2, b.treble.a2, a.body.a2, b.body.a2)),
          a3 (lanes (a.treble.a3, b.treble.a3, a.body.a3, b.body.a3)),
          m0 (lanes (a.treble.m0, b.treble.m0, a.body.m0, b.body.m0)),
          m1 (lanes (a.treble.m1, b.treble.m1, a.body.m1, b.body.m1)),
          m2 (lanes (a.treble.m2, b.treble.m2, a.body.m2, b.body.m2)),
          s1 (lanes (a.treble.s1, b.treble.s1, a.body.s1, b.body.s1)),
          s2 (lanes (a.treble.s2, b.treble.s2, a.body.s2, b.body.s2)),
          a1x2 (_mm_add_ps (a1, a1)), a2x2 (_mm_add_ps (a2, a2)), a3x2 (_mm_add_ps (a3, a3)),
          combFraction (lanes (a.position.delay.fraction, b.position.delay.fraction)),
          loopFraction (lanes (a.loop.delay.fraction, b.loop.delay.fraction)),
          loopGain (lanes (a.loop.gain, b.loop.gain)),
          feedback (lanes (a.loop.feedback, b.loop.feedback)),
          lastOutput (lanes (a.loop.lastOutput, b.loop.lastOutput))
    {
    }

    // One step; x: the next input in lanes 0, 1. At the edges of a block
    // the masks mark the lanes at work and combOn, loopOn the comb and loop.
    template <bool edge, typename Lines>
    forcedinline void step (__m128 x, const Lines& lines, bool combOn, bool loopOn, __m128 poleMask, __m128 bellMask) noexcept
    {
        // Combs on the trebles' output.
        __m128 comb = _mm_setzero_ps();
        if (! edge || combOn)
        {
            __m128 value1, value2;
            lines.push (0, bells, value1, value2);
            comb = _mm_add_ps (bells, interpolate (value1, value2, combFraction));
        }

        // DC blockers (high-pass) and comb low-passes.
        const __m128 in = _mm_movelh_ps (x, comb);
        const __m128 v = _mm_mul_ps (poleG, _mm_sub_ps (in, poleS));
        const __m128 y = _mm_add_ps (v, poleS);
        const __m128 state = _mm_add_ps (y, v);
        poleS = edge ? select (poleMask, state, poleS) : state;
        const __m128 newPoles = _mm_shuffle_ps (_mm_sub_ps (in, y), _mm_mul_ps (y, combGain), _MM_SHUFFLE (3, 2, 1, 0));

        // Loops on the combs' output.
        if (! edge || loopOn)
        {
            const __m128 half = _mm_set1_ps (0.5f);
            __m128 value1, value2;
            lines.push (2, _mm_add_ps (_mm_movehl_ps (poles, poles), feedback), value1, value2);
            const __m128 delayed = interpolate (value1, value2, loopFraction);
            const __m128 out = _mm_add_ps (_mm_mul_ps (_mm_mul_ps (delayed, loopGain), half), _mm_mul_ps (lastOutput, half));
            // Zero where out is not finite (all exponent bits set).
            const __m128i exponent = _mm_set1_epi32 (0x7f800000);
            const __m128i bits = _mm_and_si128 (_mm_castps_si128 (out), exponent);
            lastOutput = _mm_andnot_ps (_mm_castsi128_ps (_mm_cmpeq_epi32 (bits, exponent)), out);
            feedback = lastOutput;
        }

        // Trebles on the DC blockers' output, bodies on the loops'.
        const __m128 bellIn = _mm_movelh_ps (poles, loop);
        const __m128 d = _mm_sub_ps (bellIn, s2);
        const __m128 band = _mm_add_ps (_mm_mul_ps (a1, s1), _mm_mul_ps (a2, d));
        const __m128 low = _mm_add_ps (_mm_add_ps (s2, _mm_mul_ps (a2, s1)), _mm_mul_ps (a3, d));
        // 2 band and 2 low from doubled terms: doubling is exact, so these
        // are the same values a step sooner than band + band, low + low.
        const __m128 newS1 = _mm_sub_ps (_mm_add_ps (_mm_mul_ps (a1x2, s1), _mm_mul_ps (a2x2, d)), s1);
        const __m128 newS2 = _mm_sub_ps (_mm_add_ps (_mm_add_ps (_mm_add_ps (s2, s2), _mm_mul_ps (a2x2, s1)),
                                                     _mm_mul_ps (a3x2, d)), s2);
        s1 = edge ? select (bellMask, newS1, s1) : newS1;
        s2 = edge ? select (bellMask, newS2, s2) : newS2;
        bells = _mm_add_ps (_mm_add_ps (_mm_mul_ps (m0, bellIn), _mm_mul_ps (m1, band)), _mm_mul_ps (m2, low));

        poles = newPoles;
        loop = lastOutput;
    }

    // The bodies' output, lanes 2 and 3 of the bells.
    forcedinline void storeBodies (float* a, float* b) const noexcept
    {
        storeLanes (a, b, _mm_movehl_ps (bells, bells));
    }

    // A step at the edges of a block of n: stage s works on sample t - s
    // when that is in the block.
    forcedinline void edgeStep (int t, int n, float* aData, float* bData, const WrappingLines& lines) noexcept
    {
        auto on = [t, n] (int stage) { return t - stage >= 0 && t - stage < n; };
        auto mask = [] (bool low, bool high)
        {
            const int l = low ? -1 : 0, h = high ? -1 : 0;
            return _mm_castsi128_ps (_mm_setr_epi32 (l, l, h, h));
        };
        const __m128 x = on (0) ? loadLanes (aData + t, bData + t) : _mm_setzero_ps();
        step<true> (x, lines, on (2), on (3), mask (on (0), on (2)), mask (on (1), on (4)));
        if (on (depth))
            storeBodies (aData + t - depth, bData + t - depth);
    }

    void store (PluckStringPair::String& a, PluckStringPair::String& b) const noexcept
    {
        float poleStates[4];
        unpackLanes (poleS, poleStates[0], poleStates[1], poleStates[2], poleStates[3]);
        a.dcBlocker.setState (poleStates[0]);
        b.dcBlocker.setState (poleStates[1]);
        a.position.lowPass.setState (poleStates[2]);
        b.position.lowPass.setState (poleStates[3]);
        unpackLanes (s1, a.treble.s1, b.treble.s1, a.body.s1, b.body.s1);
        unpackLanes (s2, a.treble.s2, b.treble.s2, a.body.s2, b.body.s2);
        float unused[2];
        unpackLanes (feedback, a.loop.feedback, b.loop.feedback, unused[0], unused[1]);
        unpackLanes (lastOutput, a.loop.lastOutput, b.loop.lastOutput, unused[0], unused[1]);
    }
};
} // namespace

namespace
{
// P pairs, their pipelines stepped in one loop so that their recursions
// overlap; each pipeline does what it does alone.
template <int P>
void runPipelines (PluckStringPair::String* const* a, float* const* aData, PluckStringPair::String* const* b,
                   float* const* bData, int n) noexcept
{
    if (n <= 0)
        return;

    // Locals whose addresses nothing takes: their lanes stay in registers
    // where they fit.
    Pipeline first (*a[0], *b[0]);
    Pipeline second (*a[P - 1], *b[P - 1]);
    auto each = [&] (auto&& f)
    {
        f (first, 0);
        if constexpr (P == 2)
            f (second, 1);
    };
    Cursor* lines[(size_t) P][4];
    for (int j = 0; j < P; ++j)
    {
        lines[j][0] = &a[j]->position.delay;
        lines[j][1] = &b[j]->position.delay;
        lines[j][2] = &a[j]->loop.delay;
        lines[j][3] = &b[j]->loop.delay;
    }
    const __m128 all = _mm_castsi128_ps (_mm_set1_epi32 (-1));

    each ([&] (Pipeline& pipeline, int j)
    {
        const WrappingLines wrapping { lines[j] };
        for (int e = 0; e < juce::jmin (depth, n); ++e)
            pipeline.edgeStep (e, n, aData[j], bData[j], wrapping);
    });

    int t = juce::jmin (depth, n);
    while (t < n)
    {
        int length = n - t;
        for (int j = 0; j < P; ++j)
            for (auto* line : lines[j])
                length = juce::jmin (length, line->unwrappedLength());

        if (length == 0)
        {
            each ([&] (Pipeline& pipeline, int j)
            {
                const WrappingLines wrapping { lines[j] };
                pipeline.step<false> (loadLanes (aData[j] + t, bData[j] + t), wrapping, true, true, all, all);
                pipeline.storeBodies (aData[j] + t - depth, bData[j] + t - depth);
            });
            ++t;
            continue;
        }

        if constexpr (P == 1)
        {
            StraightLines straight (lines[0]);
            for (; straight.k < length; ++straight.k)
            {
                const int i = t + straight.k;
                first.step<false> (loadLanes (aData[0] + i, bData[0] + i), straight, true, true, all, all);
                first.storeBodies (aData[0] + i - depth, bData[0] + i - depth);
            }
        }
        else
        {
            StraightLines straight0 (lines[0]), straight1 (lines[1]);
            for (; straight0.k < length; ++straight0.k, ++straight1.k)
            {
                const int i = t + straight0.k;
                first.step<false> (loadLanes (aData[0] + i, bData[0] + i), straight0, true, true, all, all);
                second.step<false> (loadLanes (aData[1] + i, bData[1] + i), straight1, true, true, all, all);
                first.storeBodies (aData[0] + i - depth, bData[0] + i - depth);
                second.storeBodies (aData[1] + i - depth, bData[1] + i - depth);
            }
        }

        for (int j = 0; j < P; ++j)
            for (auto* line : lines[j])
                line->position -= length;
        t += length;
    }

    each ([&] (Pipeline& pipeline, int j)
    {
        const WrappingLines wrapping { lines[j] };
        for (int e = n; e < n + depth; ++e)
            pipeline.edgeStep (e, n, aData[j], bData[j], wrapping);
        pipeline.store (*a[j], *b[j]);
    });
}
} // namespace

void PluckStringPair::run (String& a, float* aData, String& b, float* bData, int n) noexcept
{
    String* as[1] { &a };
    String* bs[1] { &b };
    runPipelines<1> (as, &aData, bs, &bData, n);
}

void PluckStringPair::runTwo (String* const* a, float* const* aData, String* const* b, float* const* bData, int n) noexcept
{
    runPipelines<2> (a, aData, b, bData, n);
}
