#pragma once

// The delayed saw lane kernel, generic over a register type. Included only by
// the files that instantiate it for one instruction set (internal linkage).

namespace vxdsp
{
namespace
{
// How the lanes get their edge: one constant without or with the sine, or
// one edge per sample.
enum class EdgeFeed { constantNoSine, constantWithSine, perSample };

template <class V>
inline typename V::Reg selectLanes (typename V::Reg mask, typename V::Reg a, typename V::Reg b) noexcept
{
    return V::orBits (V::andBits (mask, a), V::andNotBits (mask, b));
}

// Parabolic sine of 2 pi (p - 0.5).
template <class V>
inline typename V::Reg blendSine (typename V::Reg p) noexcept
{
    constexpr float twoPi = 6.2831855f;
    const auto signBit = V::set1 (-0.0f);
    const auto x = V::mul (V::sub (p, V::set1 (0.5f)), V::set1 (twoPi));
    const auto h = V::mul (V::sub (V::set1 (1.2732395f), V::mul (V::set1 (0.4052847f), V::andNotBits (signBit, x))), x);
    return V::add (h, V::mul (V::set1 (0.225f), V::sub (V::mul (V::andNotBits (signBit, h), h), h)));
}

// Each lane takes the delayed value of the lane before it; the first the carry.
template <class V, EdgeFeed feed>
float runDelayedSaw (float* out, const float* phases, const float* increments, const float* edges, float edge,
                     float delayed, int count) noexcept
{
    using Reg = typename V::Reg;
    const Reg zero = V::set1 (0.0f);
    const Reg one = V::set1 (1.0f);
    const Reg two = V::set1 (2.0f);
    const Reg half = V::set1 (0.5f);
    const Reg tiny = V::set1 (1.0e-12f);
    const Reg sineFloor = V::set1 (1.0e-5f);
    const Reg constantEdge = V::set1 (edge);
    const Reg constantRest = V::sub (one, constantEdge);
    Reg carry = V::set1 (delayed);

    for (int i = 0; i < count; i += V::width)
    {
        const Reg p = V::loadu (phases + i);
        const Reg dt = V::loadu (increments + i);
        const Reg wraps = V::lessThan (p, dt);

        // Most groups hold no wrap: both corrections are then zero.
        Reg before = zero, after = zero;
        if (V::anySet (wraps))
        {
            Reg t = V::div (p, dt);
            t = selectLanes<V> (V::greaterThan (t, one), one, V::andBits (V::greaterEqual (t, zero), t));
            t = V::andBits (t, V::greaterThan (dt, tiny));
            const Reg u = V::sub (one, t);
            before = V::andBits (wraps, V::mul (V::mul (half, t), t));
            after = V::andBits (wraps, V::mul (V::mul (half, u), u));
        }

        const Reg delayedNow = V::add (after, p);
        const Reg delayedBefore = V::shiftLanesUp (delayedNow, carry);
        carry = V::broadcastLast (delayedNow);
        const Reg cur = V::sub (delayedBefore, before);

        const Reg e = feed == EdgeFeed::perSample ? V::loadu (edges + i) : constantEdge;
        Reg y = V::mul (V::sub (V::mul (two, cur), one), e);
        if constexpr (feed == EdgeFeed::constantWithSine)
        {
            y = V::add (y, V::mul (blendSine<V> (p), constantRest));
        }
        else if constexpr (feed == EdgeFeed::perSample)
        {
            const Reg rest = V::sub (one, e);
            const Reg withSine = V::add (y, V::mul (blendSine<V> (p), rest));
            y = selectLanes<V> (V::greaterThan (rest, sineFloor), withSine, y);
        }
        V::storeu (out + i, y);
    }
    return V::firstLane (carry);
}

template <class V>
float renderDelayedSaw (float* out, const float* phases, const float* increments, const float* edges, float edge,
                        float delayed, int count) noexcept
{
    if (edges != nullptr)
        return runDelayedSaw<V, EdgeFeed::perSample> (out, phases, increments, edges, edge, delayed, count);
    if (1.0f - edge > 1.0e-5f)
        return runDelayedSaw<V, EdgeFeed::constantWithSine> (out, phases, increments, edges, edge, delayed, count);
    return runDelayedSaw<V, EdgeFeed::constantNoSine> (out, phases, increments, edges, edge, delayed, count);
}
} // namespace
} // namespace vxdsp
