#pragma once

// The plucked-string pipeline, generic over a register that holds one pair of
// strings (SSE2) or two, one in each 128-bit half (AVX2). Included only by
// the files that instantiate it for one instruction set (internal linkage).
//
// The chain runs as a pipeline: in step t the DC blockers take sample t, the
// trebles t - 1, the combs t - 2, the loops t - 3 and the bodies t - 4, each
// from what the stage before gave in step t - 1. So the stages of a step do
// not wait on one another, and the like stages share a register: in each
// pair's four lanes, DC blockers (lanes 0, 1) with comb low-passes (2, 3),
// trebles (0, 1) with bodies (2, 3), combs (0, 1) with loops (2, 3), whose
// delay lines are read and interpolated together. The first and last four
// steps of a block leave the idle lanes' state alone.
//
// A register type V gives: Reg, pairs (pairs of strings in a register),
// zero, set1, add, sub, mul, select (mask, a, b), join (one __m128 per pair)
// and half (a pair's __m128), and, within each pair's four lanes,
// shuffle<imm> (as _mm_shuffle_ps), lowHalves (a0 a1 b0 b1), upperOf
// (a2 a3 a2 a3), blendUpper (a0 a1 b2 b3), laneMask (low, low, high, high)
// and zeroNonFinite.

#include "engine/voice/osc/PluckStringPair.h"

#include <emmintrin.h>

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

// p[0], p[1] into lanes 0, 1.
__m128 loadTwo (const float* p) noexcept
{
    return _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (p)));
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

// Each pair's lines: its combs' (a, b) and its loops' (a, b).
constexpr int linesPerPair = 4;

// The two samples each read lies between, a1 b1 a2 b2, from lines that do
// not wrap there: the combs' in lanes 0, 1 of value1 and value2, the loops'
// in 2, 3, c and l samples before their read positions.
template <class V>
forcedinline void readStraight (const float* const* read, int c, int l, typename V::Reg& value1,
                                typename V::Reg& value2) noexcept
{
    __m128 first[V::pairs], second[V::pairs];
    for (int j = 0; j < V::pairs; ++j)
    {
        const __m128 combs = _mm_unpacklo_ps (loadTwo (read[linesPerPair * j] - c), loadTwo (read[linesPerPair * j + 1] - c));
        const __m128 loops = _mm_unpacklo_ps (loadTwo (read[linesPerPair * j + 2] - l), loadTwo (read[linesPerPair * j + 3] - l));
        first[j] = _mm_movelh_ps (combs, loops);
        second[j] = _mm_movehl_ps (loops, combs);
    }
    value1 = V::join (first);
    value2 = V::join (second);
}

// Any state: each line wraps where it must.
template <class V>
struct WrappingLines
{
    using Reg = typename V::Reg;
    Cursor* const* lines;

    // Pushes lanes 0, 1 of combIn to the combs' lines and lanes 2, 3 of
    // loopIn to the loops' (each only where on); value1 and value2: the
    // samples their reads lie between, the combs' in lanes 0, 1 and the
    // loops' in 2, 3 (0 where off).
    forcedinline void push (Reg combIn, Reg loopIn, bool combOn, bool loopOn, Reg& value1, Reg& value2) const noexcept
    {
        __m128 v1[V::pairs], v2[V::pairs];
        for (int j = 0; j < V::pairs; ++j)
        {
            alignas (16) float c[4], l[4];
            _mm_store_ps (c, V::half (combIn, j));
            _mm_store_ps (l, V::half (loopIn, j));
            float first[4] {}, second[4] {};
            Cursor* const* pair = lines + linesPerPair * j;
            if (combOn)
            {
                pair[0]->push (c[0], first[0], second[0]);
                pair[1]->push (c[1], first[1], second[1]);
            }
            if (loopOn)
            {
                pair[2]->push (l[2], first[2], second[2]);
                pair[3]->push (l[3], first[3], second[3]);
            }
            v1[j] = _mm_loadu_ps (first);
            v2[j] = _mm_loadu_ps (second);
        }
        value1 = V::join (v1);
        value2 = V::join (v2);
    }
};

// A stretch of Cursor::unwrappedLength() pushes at most: plain indices, and
// the two samples a read lies between in one load.
template <class V>
struct StraightLines
{
    using Reg = typename V::Reg;
    static constexpr size_t count = (size_t) (linesPerPair * V::pairs);
    float* write[count];
    const float* read[count];
    int k = 0;

    explicit StraightLines (Cursor* const* lines) noexcept
    {
        for (size_t i = 0; i < count; ++i)
        {
            write[i] = lines[i]->data + lines[i]->position;
            read[i] = lines[i]->data + lines[i]->readStart();
        }
    }

    // As WrappingLines::push, both on.
    forcedinline void push (Reg combIn, Reg loopIn, bool, bool, Reg& value1, Reg& value2) const noexcept
    {
        for (int j = 0; j < V::pairs; ++j)
        {
            const __m128 l = V::half (loopIn, j);
            storeLanes (write[linesPerPair * j] - k, write[linesPerPair * j + 1] - k, V::half (combIn, j));
            storeLanes (write[linesPerPair * j + 2] - k, write[linesPerPair * j + 3] - k, _mm_movehl_ps (l, l));
        }
        readStraight<V> (read, k, k, value1, value2);
    }
};

// The first or last steps of a block, where each kind of line (combs,
// loops) pushes only while its stage is at work, on lines that none of
// those pushes wraps (fit): plain indices as StraightLines', one count of
// pushes a kind; finish() moves the lines on.
template <class V>
struct EdgeLines
{
    using Reg = typename V::Reg;
    static constexpr size_t count = StraightLines<V>::count;
    float* write[count];
    const float* read[count];
    mutable int pushedCombs = 0, pushedLoops = 0;

    static bool fit (Cursor* const* lines) noexcept
    {
        for (size_t i = 0; i < count; ++i)
            if (lines[i]->unwrappedLength() < depth)
                return false;
        return true;
    }

    explicit EdgeLines (Cursor* const* lines) noexcept
    {
        for (size_t i = 0; i < count; ++i)
        {
            write[i] = lines[i]->data + lines[i]->position;
            read[i] = lines[i]->data + lines[i]->readStart();
        }
    }

    // As WrappingLines::push; where a kind is off its values are those its
    // next push reads.
    forcedinline void push (Reg combIn, Reg loopIn, bool combOn, bool loopOn, Reg& value1, Reg& value2) const noexcept
    {
        const int c = pushedCombs, l = pushedLoops;
        for (int j = 0; j < V::pairs; ++j)
        {
            if (combOn)
                storeLanes (write[linesPerPair * j] - c, write[linesPerPair * j + 1] - c, V::half (combIn, j));
            if (loopOn)
            {
                const __m128 h = V::half (loopIn, j);
                storeLanes (write[linesPerPair * j + 2] - l, write[linesPerPair * j + 3] - l, _mm_movehl_ps (h, h));
            }
        }
        readStraight<V> (read, c, l, value1, value2);
        pushedCombs += combOn ? 1 : 0;
        pushedLoops += loopOn ? 1 : 0;
    }

    void finish (Cursor* const* lines) const noexcept
    {
        for (int j = 0; j < V::pairs; ++j)
            for (int k = 0; k < linesPerPair; ++k)
                lines[linesPerPair * j + k]->position -= k < 2 ? pushedCombs : pushedLoops;
    }
};

// Four steps of a stretch of straight lines whose delays are all at least
// four samples: no read of the four reaches a sample written by them, so
// each line's reads come in two loads before the steps and its writes in one
// store after them (the indices fall by one a step).
template <class V>
struct FourStepLines
{
    using Reg = typename V::Reg;

    Reg values1[4], values2[4];
    mutable Reg pushedCombs[4], pushedLoops[4];
    int s = 0;   // the step within the four

    // Whether every line's delay leaves four steps clear of their own writes.
    static bool fit (Cursor* const* lines) noexcept
    {
        for (size_t i = 0; i < StraightLines<V>::count; ++i)
            if (lines[i]->whole < 4)
                return false;
        return true;
    }

    explicit FourStepLines (const StraightLines<V>& lines) noexcept
    {
        // Per pair and kind (0: combs, 1: loops), the four steps' reads, the
        // last step's first: value1 from read - k - 3 on, value2 one further.
        __m128 lo1[2][V::pairs], hi1[2][V::pairs], lo2[2][V::pairs], hi2[2][V::pairs];
        for (int p = 0; p < 2; ++p)
            for (int j = 0; j < V::pairs; ++j)
            {
                const float* a = lines.read[linesPerPair * j + 2 * p] - lines.k - 3;
                const float* b = lines.read[linesPerPair * j + 2 * p + 1] - lines.k - 3;
                const __m128 a1 = _mm_loadu_ps (a), b1 = _mm_loadu_ps (b);
                const __m128 a2 = _mm_loadu_ps (a + 1), b2 = _mm_loadu_ps (b + 1);
                lo1[p][j] = _mm_unpacklo_ps (a1, b1);   // steps 3 and 2: a3 b3 a2 b2
                hi1[p][j] = _mm_unpackhi_ps (a1, b1);   // steps 1 and 0
                lo2[p][j] = _mm_unpacklo_ps (a2, b2);
                hi2[p][j] = _mm_unpackhi_ps (a2, b2);
            }

        // Step s: the combs' values in lanes 0, 1, the loops' in 2, 3.
        const auto steps = [] (const __m128 (&lo)[2][V::pairs], const __m128 (&hi)[2][V::pairs], Reg (&values)[4])
        {
            const Reg combsLo = V::join (lo[0]), combsHi = V::join (hi[0]);
            const Reg loopsLo = V::join (lo[1]), loopsHi = V::join (hi[1]);
            values[0] = V::template shuffle<_MM_SHUFFLE (3, 2, 3, 2)> (combsHi, loopsHi);
            values[1] = V::lowHalves (combsHi, loopsHi);
            values[2] = V::template shuffle<_MM_SHUFFLE (3, 2, 3, 2)> (combsLo, loopsLo);
            values[3] = V::lowHalves (combsLo, loopsLo);
        };
        steps (lo1, hi1, values1);
        steps (lo2, hi2, values2);
    }

    // As StraightLines::push; the lanes of the values beyond those of each
    // kind differ, and nothing reads them.
    forcedinline void push (Reg combIn, Reg loopIn, bool, bool, Reg& value1, Reg& value2) const noexcept
    {
        pushedCombs[s] = combIn;
        pushedLoops[s] = loopIn;
        value1 = values1[s];
        value2 = values2[s];
    }

    // The four steps' writes, the last step's first: the combs' from lanes
    // 0, 1, the loops' from 2, 3.
    void store (const StraightLines<V>& lines) const noexcept
    {
        for (int j = 0; j < V::pairs; ++j)
        {
            const auto write = [&lines, j] (int line, __m128 t10, __m128 t32)
            {
                _mm_storeu_ps (lines.write[linesPerPair * j + line] - lines.k - 3, _mm_movelh_ps (t32, t10));
                _mm_storeu_ps (lines.write[linesPerPair * j + line + 1] - lines.k - 3, _mm_movehl_ps (t10, t32));
            };
            write (0, _mm_unpacklo_ps (V::half (pushedCombs[1], j), V::half (pushedCombs[0], j)),    // a1 a0 b1 b0
                      _mm_unpacklo_ps (V::half (pushedCombs[3], j), V::half (pushedCombs[2], j)));   // a3 a2 b3 b2
            write (2, _mm_unpackhi_ps (V::half (pushedLoops[1], j), V::half (pushedLoops[0], j)),
                      _mm_unpackhi_ps (V::half (pushedLoops[3], j), V::half (pushedLoops[2], j)));
        }
    }
};

template <class V>
struct Pipeline
{
    using Reg = typename V::Reg;
    using String = PluckStringPair::String;

    // DC blockers in lanes 0, 1, comb low-passes in 2, 3.
    Reg poleG, poleS, combGain;
    // Trebles in lanes 0, 1, bodies in 2, 3.
    Reg a1, a2, a3, m0, m1, m2, s1, s2;
    // Combs in lanes 0, 1, loops in 2, 3.
    Reg fractions;
    // Loops in lanes 2, 3.
    Reg loopGain, feedback, lastOutput;
    // What each stage gave in the last step.
    Reg poles = V::zero(), bells = V::zero(), loop = V::zero();

    // Pair j: a[j] in lane 0, b[j] in lane 1 of its four.
    template <typename Lanes>
    static Reg perPair (String* const* a, String* const* b, Lanes&& f) noexcept
    {
        __m128 h[V::pairs];
        for (int j = 0; j < V::pairs; ++j)
            h[j] = f (*a[j], *b[j]);
        return V::join (h);
    }

    Pipeline (String* const* a, String* const* b) noexcept
        : poleG (perPair (a, b, [] (const String& x, const String& y)
                 { return lanes (x.dcBlocker.getCoefficient(), y.dcBlocker.getCoefficient(),
                                 x.position.lowPass.getCoefficient(), y.position.lowPass.getCoefficient()); })),
          poleS (perPair (a, b, [] (const String& x, const String& y)
                 { return lanes (x.dcBlocker.getState(), y.dcBlocker.getState(),
                                 x.position.lowPass.getState(), y.position.lowPass.getState()); })),
          combGain (perPair (a, b, [] (const String& x, const String& y) { return lanes (1.0f, 1.0f, x.position.gain, y.position.gain); })),
          a1 (perPair (a, b, [] (const String& x, const String& y) { return lanes (x.treble.a1, y.treble.a1, x.body.a1, y.body.a1); })),
          a2 (perPair (a, b, [] (const String& x, const String& y) { return lanes (x.treble.a2, y.treble.a2, x.body.a2, y.body.a2); })),
          a3 (perPair (a, b, [] (const String& x, const String& y) { return lanes (x.treble.a3, y.treble.a3, x.body.a3, y.body.a3); })),
          m0 (perPair (a, b, [] (const String& x, const String& y) { return lanes (x.treble.m0, y.treble.m0, x.body.m0, y.body.m0); })),
          m1 (perPair (a, b, [] (const String& x, const String& y) { return lanes (x.treble.m1, y.treble.m1, x.body.m1, y.body.m1); })),
          m2 (perPair (a, b, [] (const String& x, const String& y) { return lanes (x.treble.m2, y.treble.m2, x.body.m2, y.body.m2); })),
          s1 (perPair (a, b, [] (const String& x, const String& y) { return lanes (x.treble.s1, y.treble.s1, x.body.s1, y.body.s1); })),
          s2 (perPair (a, b, [] (const String& x, const String& y) { return lanes (x.treble.s2, y.treble.s2, x.body.s2, y.body.s2); })),
          fractions (perPair (a, b, [] (const String& x, const String& y)
                     { return lanes (x.position.delay.fraction, y.position.delay.fraction, x.loop.delay.fraction, y.loop.delay.fraction); })),
          loopGain (perPair (a, b, [] (const String& x, const String& y) { return lanes (0.0f, 0.0f, x.loop.gain, y.loop.gain); })),
          feedback (perPair (a, b, [] (const String& x, const String& y) { return lanes (0.0f, 0.0f, x.loop.feedback, y.loop.feedback); })),
          lastOutput (perPair (a, b, [] (const String& x, const String& y) { return lanes (0.0f, 0.0f, x.loop.lastOutput, y.loop.lastOutput); }))
    {
    }

    static Reg interpolate (Reg value1, Reg value2, Reg fraction) noexcept
    {
        return V::add (value1, V::mul (fraction, V::sub (value2, value1)));
    }

    // One step; x: the next inputs in lanes 0, 1 of each pair. At the edges
    // of a block the masks mark the lanes at work and combOn, loopOn the
    // combs and loops.
    template <bool edge, typename Lines>
    forcedinline void step (Reg x, const Lines& lines, bool combOn, bool loopOn, Reg poleMask, Reg bellMask) noexcept
    {
        // Combs on the trebles' output, loops on the combs': both lines'
        // reads interpolated at once.
        Reg value1, value2;
        lines.push (bells, V::add (poles, feedback), ! edge || combOn, ! edge || loopOn, value1, value2);
        const Reg delayed = interpolate (value1, value2, fractions);
        const Reg comb = ! edge || combOn ? V::add (bells, delayed) : V::zero();

        // DC blockers (high-pass) and comb low-passes.
        const Reg in = V::lowHalves (x, comb);
        const Reg v = V::mul (poleG, V::sub (in, poleS));
        const Reg y = V::add (v, poleS);
        const Reg state = V::add (y, v);
        poleS = edge ? V::select (poleMask, state, poleS) : state;
        const Reg newPoles = V::blendUpper (V::sub (in, y), V::mul (y, combGain));

        if (! edge || loopOn)
        {
            const Reg half = V::set1 (0.5f);
            const Reg out = V::add (V::mul (V::mul (delayed, loopGain), half), V::mul (lastOutput, half));
            lastOutput = V::zeroNonFinite (out);
            feedback = lastOutput;
        }

        // Trebles on the DC blockers' output, bodies on the loops'.
        const Reg bellIn = V::blendUpper (poles, loop);
        const Reg d = V::sub (bellIn, s2);
        const Reg band = V::add (V::mul (a1, s1), V::mul (a2, d));
        const Reg low = V::add (V::add (s2, V::mul (a2, s1)), V::mul (a3, d));
        // 2 band - s1 and 2 low - s2: doubling by an add is exact.
        const Reg newS1 = V::sub (V::add (band, band), s1);
        const Reg newS2 = V::sub (V::add (low, low), s2);
        s1 = edge ? V::select (bellMask, newS1, s1) : newS1;
        s2 = edge ? V::select (bellMask, newS2, s2) : newS2;
        bells = V::add (V::add (V::mul (m0, bellIn), V::mul (m1, band)), V::mul (m2, low));

        poles = newPoles;
        loop = lastOutput;
    }

    // Pair j's inputs at offset i.
    static forcedinline Reg loadInputs (float* const* aData, float* const* bData, int i) noexcept
    {
        __m128 h[V::pairs];
        for (int j = 0; j < V::pairs; ++j)
            h[j] = loadLanes (aData[j] + i, bData[j] + i);
        return V::join (h);
    }

    // A step within a stretch of straight lines, which it moves on; returns
    // the bells, whose lanes 2, 3 are the bodies' output.
    forcedinline Reg straightStep (Reg x, StraightLines<V>& lines) noexcept
    {
        const Reg unused = V::zero();
        step<false> (x, lines, true, true, unused, unused);
        ++lines.k;
        return bells;
    }

    // Four steps within a stretch whose lines all fit FourStepLines; the
    // bells after each into bodies.
    forcedinline void fourSteps (const Reg (&x)[4], StraightLines<V>& lines, Reg (&bodies)[4]) noexcept
    {
        const Reg unused = V::zero();
        FourStepLines<V> group (lines);
        for (int s = 0; s < 4; ++s)
        {
            group.s = s;
            step<false> (x[s], group, true, true, unused, unused);
            bodies[s] = bells;
        }
        group.store (lines);
        lines.k += 4;
    }

    // Pair j's inputs at offsets i to i + 3, one step's in lanes 0, 1 of
    // each pair of x[0] to x[3].
    static forcedinline void loadFourInputs (float* const* aData, float* const* bData, int i, Reg (&x)[4]) noexcept
    {
        __m128 first[V::pairs], second[V::pairs];
        for (int j = 0; j < V::pairs; ++j)
        {
            const __m128 as = _mm_loadu_ps (aData[j] + i), bs = _mm_loadu_ps (bData[j] + i);
            first[j] = _mm_unpacklo_ps (as, bs);    // a0 b0 a1 b1
            second[j] = _mm_unpackhi_ps (as, bs);   // a2 b2 a3 b3
        }
        x[0] = V::join (first);
        x[1] = V::upperOf (x[0]);
        x[2] = V::join (second);
        x[3] = V::upperOf (x[2]);
    }

    // The bodies' output of four steps (the bells after each) at offsets i to i + 3.
    static forcedinline void storeFourBodies (float* const* aData, float* const* bData, int i, const Reg (&bodies)[4]) noexcept
    {
        const Reg first = V::template shuffle<_MM_SHUFFLE (3, 2, 3, 2)> (bodies[0], bodies[1]);    // a0 b0 a1 b1
        const Reg second = V::template shuffle<_MM_SHUFFLE (3, 2, 3, 2)> (bodies[2], bodies[3]);   // a2 b2 a3 b3
        const Reg as = V::template shuffle<_MM_SHUFFLE (2, 0, 2, 0)> (first, second);
        const Reg bs = V::template shuffle<_MM_SHUFFLE (3, 1, 3, 1)> (first, second);
        for (int j = 0; j < V::pairs; ++j)
        {
            _mm_storeu_ps (aData[j] + i, V::half (as, j));
            _mm_storeu_ps (bData[j] + i, V::half (bs, j));
        }
    }

    // The bodies' output, lanes 2 and 3 of each pair's bells, at offset i.
    forcedinline void storeBodies (float* const* aData, float* const* bData, int i) const noexcept
    {
        for (int j = 0; j < V::pairs; ++j)
        {
            const __m128 h = V::half (bells, j);
            storeLanes (aData[j] + i, bData[j] + i, _mm_movehl_ps (h, h));
        }
    }

    // A step at the edges of a block of n: stage s works on sample t - s
    // when that is in the block.
    template <typename Lines>
    forcedinline void edgeStep (int t, int n, float* const* aData, float* const* bData, const Lines& lines) noexcept
    {
        auto on = [t, n] (int stage) { return t - stage >= 0 && t - stage < n; };
        const Reg x = on (0) ? loadInputs (aData, bData, t) : V::zero();
        step<true> (x, lines, on (2), on (3), V::laneMask (on (0), on (2)), V::laneMask (on (1), on (4)));
        if (on (depth))
            storeBodies (aData, bData, t - depth);
    }

    void store (String* const* a, String* const* b) const noexcept
    {
        for (int j = 0; j < V::pairs; ++j)
        {
            auto& x = *a[j];
            auto& y = *b[j];
            float poleStates[4];
            unpackLanes (V::half (poleS, j), poleStates[0], poleStates[1], poleStates[2], poleStates[3]);
            x.dcBlocker.setState (poleStates[0]);
            y.dcBlocker.setState (poleStates[1]);
            x.position.lowPass.setState (poleStates[2]);
            y.position.lowPass.setState (poleStates[3]);
            unpackLanes (V::half (s1, j), x.treble.s1, y.treble.s1, x.body.s1, y.body.s1);
            unpackLanes (V::half (s2, j), x.treble.s2, y.treble.s2, x.body.s2, y.body.s2);
            float unused[2];
            unpackLanes (V::half (feedback, j), unused[0], unused[1], x.loop.feedback, y.loop.feedback);
            unpackLanes (V::half (lastOutput, j), unused[0], unused[1], x.loop.lastOutput, y.loop.lastOutput);
        }
    }
};

// P pipelines of V::pairs pairs each, stepped in one loop so that their
// recursions overlap; each pipeline does what it does alone. Pair i is a[i]
// and b[i] over aData[i] and bData[i].
template <class V, int P>
void runPipelines (PluckStringPair::String* const* a, float* const* aData, PluckStringPair::String* const* b,
                   float* const* bData, int n) noexcept
{
    using Reg = typename V::Reg;
    constexpr int pairs = V::pairs;

    if (n <= 0)
        return;

    // Locals whose addresses nothing takes: their lanes stay in registers
    // where they fit.
    Pipeline<V> first (a, b);
    Pipeline<V> second (a + (P - 1) * pairs, b + (P - 1) * pairs);
    auto each = [&] (auto&& f)
    {
        f (first, 0);
        if constexpr (P == 2)
            f (second, 1);
    };
    Cursor* lines[(size_t) P][(size_t) (linesPerPair * pairs)];
    for (int j = 0; j < P; ++j)
    {
        for (int i = 0; i < pairs; ++i)
        {
            const int pair = j * pairs + i;
            lines[j][linesPerPair * i] = &a[pair]->position.delay;
            lines[j][linesPerPair * i + 1] = &b[pair]->position.delay;
            lines[j][linesPerPair * i + 2] = &a[pair]->loop.delay;
            lines[j][linesPerPair * i + 3] = &b[pair]->loop.delay;
        }
    }
    auto aOf = [aData] (int j) { return aData + j * pairs; };
    auto bOf = [bData] (int j) { return bData + j * pairs; };
    const Reg all = V::laneMask (true, true);

    // The first and last steps: from e to end (at most `depth` of them).
    const auto edges = [&] (Pipeline<V>& pipeline, int j, int e, int end)
    {
        if (EdgeLines<V>::fit (lines[j]))
        {
            const EdgeLines<V> straight (lines[j]);
            for (; e < end; ++e)
                pipeline.edgeStep (e, n, aOf (j), bOf (j), straight);
            straight.finish (lines[j]);
        }
        else
        {
            const WrappingLines<V> wrapping { lines[j] };
            for (; e < end; ++e)
                pipeline.edgeStep (e, n, aOf (j), bOf (j), wrapping);
        }
    };

    each ([&] (Pipeline<V>& pipeline, int j) { edges (pipeline, j, 0, juce::jmin (depth, n)); });

    int t = juce::jmin (depth, n);
    while (t < n)
    {
        int length = n - t;
        for (int j = 0; j < P; ++j)
            for (auto* line : lines[j])
                length = juce::jmin (length, line->unwrappedLength());

        if (length == 0)
        {
            each ([&] (Pipeline<V>& pipeline, int j)
            {
                const WrappingLines<V> wrapping { lines[j] };
                pipeline.template step<false> (Pipeline<V>::loadInputs (aOf (j), bOf (j), t), wrapping, true, true, all, all);
                pipeline.storeBodies (aOf (j), bOf (j), t - depth);
            });
            ++t;
            continue;
        }

        // Four steps at a time: their inputs in one load a string, their
        // outputs in one store.
        if constexpr (P == 1)
        {
            StraightLines<V> straight (lines[0]);
            if (FourStepLines<V>::fit (lines[0]))
                while (straight.k + 4 <= length)
                {
                    const int i = t + straight.k;
                    Reg x[4], bodies[4];
                    Pipeline<V>::loadFourInputs (aData, bData, i, x);
                    first.fourSteps (x, straight, bodies);
                    Pipeline<V>::storeFourBodies (aData, bData, i - depth, bodies);
                }
            while (straight.k + 4 <= length)
            {
                const int i = t + straight.k;
                Reg x[4];
                Pipeline<V>::loadFourInputs (aData, bData, i, x);
                const Reg b0 = first.straightStep (x[0], straight);
                const Reg b1 = first.straightStep (x[1], straight);
                const Reg b2 = first.straightStep (x[2], straight);
                const Reg b3 = first.straightStep (x[3], straight);
                Pipeline<V>::storeFourBodies (aData, bData, i - depth, { b0, b1, b2, b3 });
            }
            for (; straight.k < length; ++straight.k)
            {
                const int i = t + straight.k;
                first.template step<false> (Pipeline<V>::loadInputs (aData, bData, i), straight, true, true, all, all);
                first.storeBodies (aData, bData, i - depth);
            }
        }
        else
        {
            StraightLines<V> straight0 (lines[0]), straight1 (lines[1]);
            while (straight0.k + 4 <= length)
            {
                const int i = t + straight0.k;
                Reg x0[4], x1[4];
                Pipeline<V>::loadFourInputs (aOf (0), bOf (0), i, x0);
                Pipeline<V>::loadFourInputs (aOf (1), bOf (1), i, x1);
                const Reg b00 = first.straightStep (x0[0], straight0);
                const Reg b10 = second.straightStep (x1[0], straight1);
                const Reg b01 = first.straightStep (x0[1], straight0);
                const Reg b11 = second.straightStep (x1[1], straight1);
                const Reg b02 = first.straightStep (x0[2], straight0);
                const Reg b12 = second.straightStep (x1[2], straight1);
                const Reg b03 = first.straightStep (x0[3], straight0);
                const Reg b13 = second.straightStep (x1[3], straight1);
                Pipeline<V>::storeFourBodies (aOf (0), bOf (0), i - depth, { b00, b01, b02, b03 });
                Pipeline<V>::storeFourBodies (aOf (1), bOf (1), i - depth, { b10, b11, b12, b13 });
            }
            for (; straight0.k < length; ++straight0.k, ++straight1.k)
            {
                const int i = t + straight0.k;
                first.template step<false> (Pipeline<V>::loadInputs (aOf (0), bOf (0), i), straight0, true, true, all, all);
                second.template step<false> (Pipeline<V>::loadInputs (aOf (1), bOf (1), i), straight1, true, true, all, all);
                first.storeBodies (aOf (0), bOf (0), i - depth);
                second.storeBodies (aOf (1), bOf (1), i - depth);
            }
        }

        for (int j = 0; j < P; ++j)
            for (auto* line : lines[j])
                line->position -= length;
        t += length;
    }

    each ([&] (Pipeline<V>& pipeline, int j)
    {
        edges (pipeline, j, n, n + depth);
        pipeline.store (a + j * pairs, b + j * pairs);
    });
}
} // namespace
