#pragma once

#include "dsp/kernels/LanesSse2.h"

namespace vxdsp
{

// Pieces of the band-limited triangle a register of lanes at a time (V: the
// lane types of LanesSse2.h and LanesAvx2.h), each lane doing the scalar
// operations in the scalar order.
template <class V>
struct TriangleLanesOf
{
    using Reg = typename V::Reg;

    // polyBlamp: both corners computed, the one that applies kept.
    static Reg polyBlamp (Reg t, Reg dt, Reg oneMinusDt) noexcept
    {
        const Reg one = V::set1 (1.0f);
        const Reg third = V::set1 (0.33333334f);

        const Reg xs = V::sub (V::div (t, dt), one);
        const Reg negXs = V::xorBits (xs, V::set1 (-0.0f));
        const Reg start = V::mul (V::mul (V::mul (negXs, xs), xs), third);

        const Reg xe = V::add (V::div (V::sub (t, one), dt), one);
        const Reg end = V::mul (V::mul (V::mul (xe, xe), xe), third);

        const Reg isStart = V::lessThan (t, dt);
        const Reg isEnd = V::andNotBits (isStart, V::greaterThan (t, oneMinusDt));
        return V::orBits (V::andBits (isStart, start), V::andBits (isEnd, end));
    }

    // x - floor (x) for x in [0, 2): x, or x - 1 from 1 on.
    static Reg fractionBelowTwo (Reg x) noexcept
    {
        const Reg one = V::set1 (1.0f);
        return V::sub (x, V::andBits (V::greaterEqual (x, one), one));
    }

    // The naive triangle 4 p, 2 - 4 p above 1, 4 p - 4 from 3 on.
    static Reg naive (Reg phase) noexcept
    {
        const Reg p4 = V::mul (V::set1 (4.0f), phase);
        const Reg falling = V::greaterThan (p4, V::set1 (1.0f));
        const Reg rising = V::greaterEqual (p4, V::set1 (3.0f));
        const Reg v = V::select (falling, V::sub (V::set1 (2.0f), p4), p4);
        return V::select (rising, V::sub (p4, V::set1 (4.0f)), v);
    }
};

using TriangleLanes = TriangleLanesOf<Sse2>;
} // namespace vxdsp
