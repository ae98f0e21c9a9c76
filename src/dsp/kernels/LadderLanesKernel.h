#pragma once

// The ladder lane kernel, generic over a register type. Included only by the
// files that instantiate it for one instruction set (each compiled for its
// own target), so it keeps to internal linkage and the standard headers.

#include "dsp/kernels/LadderLanes.h"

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
    const auto x0 = V::gather (t.points, i);
    const auto x1 = V::gather (t.points + 1, i);
    return V::add (x0, V::mul (f, V::sub (x1, x0)));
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

// One group of at most V::width lanes; unused lanes run on silence.
template <class V>
void runLadderGroup (const LadderLanes::Lane* lanes, int count, int numSamples,
                     const LadderLanes::Table& in, const LadderLanes::Table& fb) noexcept
{
    using Reg = typename V::Reg;
    constexpr int W = V::width;
    constexpr int chunk = 64;

    const Reg drive = laneValues<V> (lanes, count, &LadderLanes::Lane::drive);
    const Reg gain = laneValues<V> (lanes, count, &LadderLanes::Lane::gain);
    const Reg drive2 = laneValues<V> (lanes, count, &LadderLanes::Lane::drive2);
    const Reg gain2 = laneValues<V> (lanes, count, &LadderLanes::Lane::gain2);
    const Reg feedback = laneValues<V> (lanes, count, &LadderLanes::Lane::feedback);
    const Reg compensation = laneValues<V> (lanes, count, &LadderLanes::Lane::compensation);
    const Reg dcPole = laneValues<V> (lanes, count, &LadderLanes::Lane::dcPole);
    const Reg a1 = laneValues<V> (lanes, count, &LadderLanes::Lane::a1);
    const Reg b0 = laneValues<V> (lanes, count, &LadderLanes::Lane::b0);
    const Reg b1 = laneValues<V> (lanes, count, &LadderLanes::Lane::b1);
    const Reg mix0 = laneMix<V> (lanes, count, 0), mix1 = laneMix<V> (lanes, count, 1),
              mix2 = laneMix<V> (lanes, count, 2), mix3 = laneMix<V> (lanes, count, 3),
              mix4 = laneMix<V> (lanes, count, 4);

    const Reg inScaler = V::set1 (in.scaler), inOffset = V::set1 (in.offset);
    const Reg inLow = V::set1 (in.minimum), inHigh = V::set1 (in.maximum);
    const Reg fbScaler = V::set1 (fb.scaler), fbOffset = V::set1 (fb.offset);
    const Reg fbLow = V::set1 (fb.minimum), fbHigh = V::set1 (fb.maximum);
    const Reg clipLow = V::set1 (-3.0f), clipHigh = V::set1 (3.0f);

    alignas (32) float state[LadderLanes::stateSize][W] {};
    for (int l = 0; l < count; ++l)
        for (int k = 0; k < LadderLanes::stateSize; ++k)
            state[k][l] = lanes[l].state[k];

    Reg s0 = V::load (state[0]), s1 = V::load (state[1]), s2 = V::load (state[2]), s3 = V::load (state[3]),
        s4 = V::load (state[4]), prevIn = V::load (state[5]), prevOut = V::load (state[6]);

    alignas (32) float buffer[chunk * W];

    for (int start = 0; start < numSamples; start += chunk)
    {
        const int n = numSamples - start < chunk ? numSamples - start : chunk;

        for (int l = 0; l < W; ++l)
        {
            const float* source = l < count ? lanes[l].samples + start : nullptr;
            for (int i = 0; i < n; ++i)
                buffer[i * W + l] = source != nullptr ? source[i] : 0.0f;
        }

        for (int i = 0; i < n; ++i)
        {
            // Input stage: drive, NaN to 0, clip, saturate.
            Reg x = V::mul (V::load (buffer + i * W), drive);
            x = V::zeroNaN (x);
            x = V::min (V::max (x, clipLow), clipHigh);
            x = V::mul (lookup<V> (in, inScaler, inOffset, V::min (V::max (x, inLow), inHigh)), gain);

            const Reg t = V::min (V::max (V::mul (drive2, s4), fbLow), fbHigh);
            const Reg saturated = lookup<V> (fb, fbScaler, fbOffset, t);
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

            V::store (buffer + i * W,
                      V::add (V::add (V::add (V::add (V::mul (mix0, a), V::mul (mix1, b)), V::mul (mix2, c)), V::mul (mix3, d)),
                              V::mul (mix4, e)));
        }

        for (int l = 0; l < count; ++l)
        {
            float* target = lanes[l].samples + start;
            for (int i = 0; i < n; ++i)
                target[i] = buffer[i * W + l];
        }
    }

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

template <class V>
void runLadderLanes (const LadderLanes::Lane* lanes, int numLanes, int numSamples,
                     const LadderLanes::Table& in, const LadderLanes::Table& fb) noexcept
{
    for (int first = 0; first < numLanes; first += V::width)
        runLadderGroup<V> (lanes + first, numLanes - first < V::width ? numLanes - first : V::width, numSamples, in, fb);
}
} // namespace
} // namespace vxdsp
