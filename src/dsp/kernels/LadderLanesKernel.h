#pragma once

// The ladder lane kernel, generic over a register type. Included only by the
// files that instantiate it for one instruction set (each compiled for its
// own target), so it keeps to internal linkage and the standard headers.

#include "dsp/kernels/LadderLanes.h"

#include <cstddef>

namespace vxdsp
{
namespace
{
template <class V>
inline typename V::Reg lookup (const LadderLanes::Table& t, typename V::Reg scaler, typename V::Reg offset,
                               typename V::Reg value) noexcept
{
    const auto index = V::add (V::mul (scaler, value), offset);
    const auto i = V::truncate (index);
    const auto f = V::sub (index, V::toFloat (i));
    // x0 + f (x1 - x0), the difference read with x0 rather than taken
    // after both reads: one operation less on the feedback's recursion. The
    // callers clip the value to the table's range, so the index is >= 0.
    typename V::Reg x0, step;
    V::gatherPointSteps (t.pointSteps, i, x0, step);
    return V::add (x0, V::mul (f, step));
}

template <class V>
inline typename V::Reg laneValues (const LadderLanes::Lane* lanes, int count, float LadderLanes::Lane::*member) noexcept
{
    alignas (32) float values[V::width] {};
    for (int l = 0; l < count; ++l)
        values[l] = lanes[l].*member;
    return V::load (values);
}

template <class V>
inline typename V::Reg laneMix (const LadderLanes::Lane* lanes, int count, int k) noexcept
{
    alignas (32) float values[V::width] {};
    for (int l = 0; l < count; ++l)
        values[l] = lanes[l].mix[k];
    return V::load (values);
}

// The lanes of one register: coefficients and states.
template <class V>
struct LadderRegister
{
    using Reg = typename V::Reg;

    struct Tables
    {
        Reg inScaler, inOffset, inLow, inHigh, fbScaler, fbOffset, fbLow, fbHigh, clipLow, clipHigh;
        const LadderLanes::Table* in;
        const LadderLanes::Table* fb;
    };

    Reg drive, gain, drive2, gain2, feedback, compensation, dcPole, a1, b0, b1, mix0, mix1, mix2, mix3, mix4;
    Reg s0, s1, s2, s3, s4, prevIn, prevOut;

    void load (const LadderLanes::Lane* lanes, int count) noexcept
    {
        drive = laneValues<V> (lanes, count, &LadderLanes::Lane::drive);
        gain = laneValues<V> (lanes, count, &LadderLanes::Lane::gain);
        drive2 = laneValues<V> (lanes, count, &LadderLanes::Lane::drive2);
        gain2 = laneValues<V> (lanes, count, &LadderLanes::Lane::gain2);
        feedback = laneValues<V> (lanes, count, &LadderLanes::Lane::feedback);
        compensation = laneValues<V> (lanes, count, &LadderLanes::Lane::compensation);
        dcPole = laneValues<V> (lanes, count, &LadderLanes::Lane::dcPole);
        a1 = laneValues<V> (lanes, count, &LadderLanes::Lane::a1);
        b0 = laneValues<V> (lanes, count, &LadderLanes::Lane::b0);
        b1 = laneValues<V> (lanes, count, &LadderLanes::Lane::b1);
        mix0 = laneMix<V> (lanes, count, 0);
        mix1 = laneMix<V> (lanes, count, 1);
        mix2 = laneMix<V> (lanes, count, 2);
        mix3 = laneMix<V> (lanes, count, 3);
        mix4 = laneMix<V> (lanes, count, 4);

        alignas (32) float state[LadderLanes::stateSize][V::width] {};
        for (int l = 0; l < count; ++l)
            for (int k = 0; k < LadderLanes::stateSize; ++k)
                state[k][l] = lanes[l].state[k];

        s0 = V::load (state[0]);
        s1 = V::load (state[1]);
        s2 = V::load (state[2]);
        s3 = V::load (state[3]);
        s4 = V::load (state[4]);
        prevIn = V::load (state[5]);
        prevOut = V::load (state[6]);
    }

    void store (const LadderLanes::Lane* lanes, int count) const noexcept
    {
        alignas (32) float state[LadderLanes::stateSize][V::width];
        V::store (state[0], s0);
        V::store (state[1], s1);
        V::store (state[2], s2);
        V::store (state[3], s3);
        V::store (state[4], s4);
        V::store (state[5], prevIn);
        V::store (state[6], prevOut);

        for (int l = 0; l < count; ++l)
            for (int k = 0; k < LadderLanes::stateSize; ++k)
                lanes[l].state[k] = state[k][l];
    }

    // Inlined: a call would keep the states in memory across it.
    [[gnu::always_inline]] Reg step (Reg input, const Tables& t) noexcept
    {
        // Input stage: drive, NaN to 0, clip, saturate.
        Reg x = V::mul (input, drive);
        x = V::zeroNaN (x);
        x = V::min (V::max (x, t.clipLow), t.clipHigh);
        x = V::mul (lookup<V> (*t.in, t.inScaler, t.inOffset, V::min (V::max (x, t.inLow), t.inHigh)), gain);

        // A value within the table's range is its own clip: the clip leaves
        // the feedback's recursion for a branch beside it.
        Reg fed = V::mul (drive2, s4);
        if (! V::allWithin (fed, t.fbLow, t.fbHigh))
            fed = V::min (V::max (fed, t.fbLow), t.fbHigh);
        const Reg saturated = lookup<V> (*t.fb, t.fbScaler, t.fbOffset, fed);
        const Reg a = V::add (x, V::mul (feedback, V::sub (V::mul (gain2, saturated), V::mul (compensation, x))));

        const Reg y = V::sub (V::add (V::mul (dcPole, prevOut), a), prevIn);
        prevIn = a;
        prevOut = y;

        const Reg b = V::add (V::add (V::mul (b1, s0), V::mul (a1, s1)), V::mul (b0, y));
        const Reg c = V::add (V::add (V::mul (b1, s1), V::mul (a1, s2)), V::mul (b0, b));
        const Reg d = V::add (V::add (V::mul (b1, s2), V::mul (a1, s3)), V::mul (b0, c));
        const Reg e = V::add (V::add (V::mul (b1, s3), V::mul (a1, s4)), V::mul (b0, d));

        s0 = a;
        s1 = b;
        s2 = c;
        s3 = d;
        s4 = e;

        return V::add (V::add (V::add (V::add (V::mul (mix0, a), V::mul (mix1, b)), V::mul (mix2, c)), V::mul (mix3, d)),
                       V::mul (mix4, e));
    }
};

// One group of at most K registers of lanes, run in one loop so that their
// independent recursions overlap; unused lanes run on silence.
template <class V, int K>
void runLadderGroup (const LadderLanes::Lane* lanes, int count, int numSamples,
                     const LadderLanes::Table& in, const LadderLanes::Table& fb) noexcept
{
    constexpr int W = V::width;
    constexpr int stride = K * W;
    constexpr int chunk = 64;

    const typename LadderRegister<V>::Tables tables {
        V::set1 (in.scaler), V::set1 (in.offset), V::set1 (in.minimum), V::set1 (in.maximum),
        V::set1 (fb.scaler), V::set1 (fb.offset), V::set1 (fb.minimum), V::set1 (fb.maximum),
        V::set1 (-3.0f), V::set1 (3.0f), &in, &fb
    };

    auto countOf = [count] (int k) { return count - k * W < 0 ? 0 : (count - k * W > W ? W : count - k * W); };

    LadderRegister<V> registers[(std::size_t) K];
    for (int k = 0; k < K; ++k)
        registers[k].load (lanes + k * W, countOf (k));

    alignas (32) float buffer[(std::size_t) (chunk * stride)];

    for (int start = 0; start < numSamples; start += chunk)
    {
        const int n = numSamples - start < chunk ? numSamples - start : chunk;

        for (int l = 0; l < stride; ++l)
        {
            const float* source = l < count ? lanes[l].samples + start : nullptr;
            for (int i = 0; i < n; ++i)
                buffer[i * stride + l] = source != nullptr ? source[i] : 0.0f;
        }

        for (int i = 0; i < n; ++i)
            for (int k = 0; k < K; ++k)
            {
                float* frame = buffer + i * stride + k * W;
                V::store (frame, registers[k].step (V::load (frame), tables));
            }

        for (int l = 0; l < count; ++l)
        {
            float* target = lanes[l].samples + start;
            for (int i = 0; i < n; ++i)
                target[i] = buffer[i * stride + l];
        }
    }

    for (int k = 0; k < K; ++k)
        registers[k].store (lanes + k * W, countOf (k));
}

template <class V>
void runLadderLanes (const LadderLanes::Lane* lanes, int numLanes, int numSamples,
                     const LadderLanes::Table& in, const LadderLanes::Table& fb) noexcept
{
    // Two registers at a time while more than one register's worth is left.
    int first = 0;
    for (; numLanes - first > V::width; first += 2 * V::width)
        runLadderGroup<V, 2> (lanes + first, numLanes - first < 2 * V::width ? numLanes - first : 2 * V::width,
                              numSamples, in, fb);

    if (first < numLanes)
        runLadderGroup<V, 1> (lanes + first, numLanes - first, numSamples, in, fb);
}
} // namespace
} // namespace vxdsp
