#pragma once

// The wavetable kernels, generic over a register type, with the scalar read
// for the tails. Included only by the files that instantiate them for one
// instruction set (internal linkage).

#include "dsp/kernels/NanGuards.h"

namespace vxdsp
{
namespace
{
inline float readLinearSample (const float* table, int size, float scale, float phase) noexcept
{
    const float t = scale * clampSafe (phase, 0.0f, 1.0f);
    const int truncated = (int) t;
    const int i = truncated < size - 1 ? truncated : size - 1;
    return table[i] + (table[i + 1] - table[i]) * (t - (float) i);
}

template <class V>
void readLinearLanes (const float* table, int size, float* samples, int count) noexcept
{
    using Reg = typename V::Reg;
    const float scale = (float) size;
    const Reg zero = V::set1 (0.0f);
    const Reg one = V::set1 (1.0f);
    const Reg scaleV = V::set1 (scale);
    // Truncating min (t, size - 1) gives min ((int) t, size - 1) for t >= 0.
    const Reg last = V::set1 ((float) (size - 1));

    int k = 0;
    for (; k + V::width <= count; k += V::width)
    {
        Reg p = V::loadu (samples + k);
        // p >= 0 ? p : 0 keeps -0 and sends NaN to 0, as clampSafe does.
        p = V::andBits (p, V::greaterEqual (p, zero));
        p = V::min (p, one);
        const Reg t = V::mul (scaleV, p);
        const auto i = V::truncate (V::min (t, last));
        Reg x0, x1;
        V::gatherNeighbours (table, i, x0, x1);
        const Reg f = V::sub (t, V::toFloat (i));
        V::storeu (samples + k, V::add (x0, V::mul (V::sub (x1, x0), f)));
    }

    for (; k < count; ++k)
        samples[k] = readLinearSample (table, size, scale, samples[k]);
}

// wrapPhaseStep in each lane; the wraps are rare, so they take a branch.
template <class V>
typename V::Reg wrapStepLanes (typename V::Reg phase, typename V::Reg inc, typename V::Reg zero,
                               typename V::Reg one) noexcept
{
    using Reg = typename V::Reg;
    const Reg x = V::add (phase, inc);
    const Reg over = V::greaterEqual (x, one);

    // No lane at 1 or above, none with its sign set.
    if (! V::anySet (V::orBits (over, x)))
        return x;

    const Reg under = V::lessThan (x, zero);
    const Reg wraps = V::orBits (over, under);

    const Reg down = V::sub (x, one);
    Reg up = V::add (x, one);
    up = V::andBits (up, V::lessThan (up, one));
    return V::select (wraps, V::select (over, down, up), x);
}

// Four wrapStepLanes in a row (phase becomes the last), with one test for
// the common case of no wrap in any of them.
template <class V>
inline void wrapFourStepsLanes (typename V::Reg& phase, typename V::Reg& r0, typename V::Reg& r1, typename V::Reg& r2,
                         typename V::Reg& r3, typename V::Reg zero, typename V::Reg one) noexcept
{
    using Reg = typename V::Reg;
    const Reg x0 = V::add (phase, r0);
    const Reg x1 = V::add (x0, r1);
    const Reg x2 = V::add (x1, r2);
    const Reg x3 = V::add (x2, r3);
    const Reg flags = V::orBits (V::orBits (V::orBits (V::greaterEqual (x0, one), x0), V::orBits (V::greaterEqual (x1, one), x1)),
                                 V::orBits (V::orBits (V::greaterEqual (x2, one), x2), V::orBits (V::greaterEqual (x3, one), x3)));
    if (! V::anySet (flags))
    {
        r0 = x0;
        r1 = x1;
        r2 = x2;
        r3 = phase = x3;
        return;
    }

    r0 = phase = wrapStepLanes<V> (phase, r0, zero, one);
    r1 = phase = wrapStepLanes<V> (phase, r1, zero, one);
    r2 = phase = wrapStepLanes<V> (phase, r2, zero, one);
    r3 = phase = wrapStepLanes<V> (phase, r3, zero, one);
}

// wrapFourStepsLanes for one increment of at least +0 in every lane (phases in
// [+0, 1)): the sums only rise and never take a sign, so the last alone tells
// whether any step wraps.
template <class V>
inline void wrapFourRisingStepsLanes (typename V::Reg& phase, typename V::Reg inc, typename V::Reg& r0,
                                      typename V::Reg& r1, typename V::Reg& r2, typename V::Reg& r3,
                                      typename V::Reg zero, typename V::Reg one) noexcept
{
    using Reg = typename V::Reg;
    const Reg x0 = V::add (phase, inc);
    const Reg x1 = V::add (x0, inc);
    const Reg x2 = V::add (x1, inc);
    const Reg x3 = V::add (x2, inc);
    if (! V::anySet (V::greaterEqual (x3, one)))
    {
        r0 = x0;
        r1 = x1;
        r2 = x2;
        r3 = phase = x3;
        return;
    }

    r0 = phase = wrapStepLanes<V> (phase, inc, zero, one);
    r1 = phase = wrapStepLanes<V> (phase, inc, zero, one);
    r2 = phase = wrapStepLanes<V> (phase, inc, zero, one);
    r3 = phase = wrapStepLanes<V> (phase, inc, zero, one);
}
} // namespace
} // namespace vxdsp
