#pragma once

// The pair table lane kernel, generic over a register type. Included only by
// the files that instantiate it for one instruction set (internal linkage).

#include "dsp/kernels/PairTableLanes.h"

namespace vxdsp
{
namespace
{
template <class V>
int readPairTable (const PairTableLanes::Read& table, const float* x, float* out, int numSamples) noexcept
{
    using Reg = typename V::Reg;
    const Reg scale = V::set1 (table.scale);
    const Reg shift = V::set1 (table.shift);
    const Reg low = V::set1 (-1.0f), high = V::set1 (1.0f);
    const float* pairs = table.pairs;

    int i = 0;
    for (; i + V::width <= numSamples; i += V::width)
    {
        const Reg index = V::add (V::mul (scale, V::loadu (x + i)), shift);
        const auto whole = V::truncate (index);
        const Reg f = V::sub (index, V::toFloat (whole));
        int k = 0;
        Reg point, step;

        if (V::allLanesEqual (whole, k))
        {
            // A slow ramp keeps all lanes in one segment: one pair for all of them.
            point = V::set1 (pairs[2 * k]);
            step = V::set1 (pairs[2 * k + 1]);
        }
        else
        {
            V::gatherPairs (pairs, whole, point, step);
        }

        Reg y = V::add (point, V::mul (f, step));
        if (table.clipToUnit)
            y = V::max (V::min (y, high), low);
        V::storeu (out + i, y);
    }

    return i;
}
} // namespace
} // namespace vxdsp
