#pragma once

// The summing kernel, generic over a register type. Included only by the
// files that instantiate it for one instruction set (internal linkage).

namespace vxdsp
{
namespace
{
// The whole lanes of SumLanes::sum for N sources; returns the samples done.
template <class V, int N>
int sumSourceLanes (float* destination, const float* const* sources, int count) noexcept
{
    using Reg = typename V::Reg;
    const Reg zero = V::set1 (0.0f);
    const float* in[(unsigned) N];
    for (int k = 0; k < N; ++k)
        in[k] = sources[k];

    int i = 0;
    for (; i + V::width <= count; i += V::width)
    {
        Reg x = V::add (V::loadu (in[0] + i), zero);
        for (int k = 1; k < N; ++k)
            x = V::add (x, V::loadu (in[k] + i));
        V::storeu (destination + i, x);
    }
    return i;
}

template <class V>
int sumLanesOf (float* destination, const float* const* sources, int numSources, int count) noexcept
{
    switch (numSources)
    {
        case 1: return sumSourceLanes<V, 1> (destination, sources, count);
        case 2: return sumSourceLanes<V, 2> (destination, sources, count);
        case 3: return sumSourceLanes<V, 3> (destination, sources, count);
        case 4: return sumSourceLanes<V, 4> (destination, sources, count);
        default: return 0;
    }
}
} // namespace
} // namespace vxdsp
