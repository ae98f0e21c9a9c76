#pragma once

// The stereo gain kernels, generic over a register type. Included only by the
// files that instantiate them for one instruction set (internal linkage).

#include <cstdint>
#include <cstring>

namespace vxdsp
{
namespace
{
// The whole lanes of StereoGainLanes::applyFixed; returns the samples done.
// Gains of the same bits give the same products: those are worked out once.
template <class V, bool sameGains>
int stereoGainFixedLanesOf (float* left, float* right, float weight, float gainLeft, float gainRight, float scale,
                            int count) noexcept
{
    using Reg = typename V::Reg;
    const Reg w = V::set1 (weight);
    const Reg gl = V::set1 (gainLeft);
    const Reg gr = V::set1 (gainRight);
    const Reg s = V::set1 (scale);

    int i = 0;
    for (; i + V::width <= count; i += V::width)
    {
        const Reg v = V::mul (V::loadu (left + i), w);
        const Reg l = V::mul (V::mul (v, gl), s);
        V::storeu (left + i, l);
        V::storeu (right + i, sameGains ? l : V::mul (V::mul (v, gr), s));
    }
    return i;
}

template <class V>
int stereoGainFixedLanes (float* left, float* right, float weight, float gainLeft, float gainRight, float scale,
                          int count) noexcept
{
    uint32_t l, r;
    std::memcpy (&l, &gainLeft, sizeof (l));
    std::memcpy (&r, &gainRight, sizeof (r));
    return l == r ? stereoGainFixedLanesOf<V, true> (left, right, weight, gainLeft, gainRight, scale, count)
                  : stereoGainFixedLanesOf<V, false> (left, right, weight, gainLeft, gainRight, scale, count);
}

// The whole lanes of StereoGainLanes::applyBlock; returns the samples done.
template <class V>
int stereoGainBlockLanes (float* left, float* right, float weight, const float* gainLeft, const float* gainRight,
                          float scale, int count) noexcept
{
    using Reg = typename V::Reg;
    const Reg w = V::set1 (weight);
    const Reg s = V::set1 (scale);

    int i = 0;
    for (; i + V::width <= count; i += V::width)
    {
        const Reg v = V::mul (V::loadu (left + i), w);
        V::storeu (left + i, V::mul (V::mul (v, V::loadu (gainLeft + i)), s));
        V::storeu (right + i, V::mul (V::mul (v, V::loadu (gainRight + i)), s));
    }
    return i;
}
} // namespace
} // namespace vxdsp
