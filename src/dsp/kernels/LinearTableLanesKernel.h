#pragma once

// The table read, generic over a register type, with its scalar form for the
// tails. Included only by the files that instantiate it for one instruction
// set (internal linkage).

#include "dsp/kernels/LinearTableLanes.h"

namespace vxdsp
{
namespace
{
inline float linearTableSample (const LinearTableLanes::View& t, float input) noexcept
{
    // jlimit's clamp, with NaN taken as the start of the range.
    const float clamped = ! (input >= t.minInput) ? t.minInput : (t.maxInput < input ? t.maxInput : input);
    const float index = t.scaler * clamped + t.offset;
    const auto i = (unsigned int) index;
    const float f = index - (float) i;
    const float x0 = t.data[i];
    const float x1 = t.data[i + 1];
    return x0 + f * (x1 - x0);
}

template <class V>
void linearTableLanes (const LinearTableLanes::View& t, float* samples, int count) noexcept
{
    using Reg = typename V::Reg;
    const Reg lo = V::set1 (t.minInput);
    const Reg hi = V::set1 (t.maxInput);
    const Reg scaler = V::set1 (t.scaler);
    const Reg offset = V::set1 (t.offset);

    int k = 0;
    for (; k + V::width <= count; k += V::width)
    {
        // Below the range (or NaN) gives its start, above it its end.
        Reg v = V::loadu (samples + k);
        v = V::min (V::select (V::notGreaterEqual (v, lo), lo, v), hi);
        const Reg index = V::add (V::mul (scaler, v), offset);
        const auto i = V::truncate (index);
        const Reg f = V::sub (index, V::toFloat (i));
        Reg x0, x1;
        V::gatherNeighbours (t.data, i, x0, x1);
        V::storeu (samples + k, V::add (x0, V::mul (f, V::sub (x1, x0))));
    }

    for (; k < count; ++k)
        samples[k] = linearTableSample (t, samples[k]);
}
} // namespace
} // namespace vxdsp
