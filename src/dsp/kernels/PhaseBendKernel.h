#pragma once

// The phase bend lane kernel, generic over a register type. Included only by
// the files that instantiate it for one instruction set (internal linkage).

#include "dsp/kernels/PhaseBend.h"

namespace vxdsp
{
namespace
{
// Break points from xs and ys, or x and y when xs is null; whole lanes only,
// returns the number of samples done.
template <class V>
int phaseBendLanes (float* phases, const float* xs, const float* ys, float x, float y, int n) noexcept
{
    // The numerator and divisor of the side of the break point each phase is
    // on, one division, then the rest of that side's formula: the same
    // operations per lane as sample().
    using Reg = typename V::Reg;
    const auto select = [] (Reg mask, Reg a, Reg b) noexcept { return V::orBits (V::andBits (mask, a), V::andNotBits (mask, b)); };
    const Reg one = V::set1 (1.0f);
    const Reg quarter = V::set1 (0.25f);
    const Reg half = V::set1 (0.5f);
    const Reg sixteen = V::set1 (16.0f);
    const Reg curve = V::set1 (0.225f);
    const Reg sign = V::set1 (-0.0f);
    const Reg fixedX = V::set1 (x);
    const Reg fixedY = V::set1 (y);

    int k = 0;
    for (; k + V::width <= n; k += V::width)
    {
        const Reg p = V::loadu (phases + k);
        const Reg bx = xs != nullptr ? V::loadu (xs + k) : fixedX;
        const Reg by = ys != nullptr ? V::loadu (ys + k) : fixedY;
        const Reg isBelow = V::lessThan (p, bx);
        const Reg numerator = select (isBelow, V::mul (p, by), V::mul (V::sub (p, bx), V::sub (one, by)));
        const Reg ratio = V::div (numerator, select (isBelow, bx, V::sub (one, bx)));
        const Reg q = select (isBelow, ratio, V::add (by, ratio));
        const Reg whole = V::toFloat (V::truncate (V::add (q, quarter)));
        const Reg u = V::sub (q, V::add (whole, quarter));
        const Reg v = V::mul (V::mul (sixteen, u), V::sub (V::andNotBits (sign, u), half));
        const Reg w = V::add (v, V::mul (V::mul (curve, v), V::sub (V::andNotBits (sign, v), one)));
        V::storeu (phases + k, V::xorBits (w, sign));
    }
    return k;
}
} // namespace
} // namespace vxdsp
