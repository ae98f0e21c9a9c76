#pragma once

// The half-band lane kernels, generic over a register type. Included only by
// the files that instantiate them for one instruction set (internal linkage).

#include "dsp/kernels/HalfBandLanes.h"

namespace vxdsp
{
namespace
{
constexpr int halfBandChunk = 64;

template <class V>
inline typename V::Reg allpassChain (const typename V::Reg* alpha, typename V::Reg* state, int first, int last,
                                     typename V::Reg input) noexcept
{
    for (int k = first; k < last; ++k)
    {
        const auto output = V::add (V::mul (alpha[k], input), state[k]);
        state[k] = V::sub (input, V::mul (alpha[k], output));
        input = output;
    }
    return input;
}

template <class V>
void loadStates (const HalfBandLanes::Lane* lanes, int count, int numStates, typename V::Reg* states) noexcept
{
    alignas (32) float values[V::width];
    for (int k = 0; k < numStates; ++k)
    {
        for (int l = 0; l < V::width; ++l)
            values[l] = l < count ? lanes[l].state[k] : 0.0f;
        states[k] = V::load (values);
    }
}

template <class V>
void storeStates (const HalfBandLanes::Lane* lanes, int count, int numStates, const typename V::Reg* states) noexcept
{
    alignas (32) float values[V::width];
    for (int k = 0; k < numStates; ++k)
    {
        V::store (values, states[k]);
        for (int l = 0; l < count; ++l)
            lanes[l].state[k] = values[l];
    }
}

template <class V>
void upGroup (const HalfBandLanes::Coefficients& c, const HalfBandLanes::Lane* lanes, int count, int numSamples) noexcept
{
    constexpr int W = V::width;
    typename V::Reg alpha[HalfBandLanes::maxStages], state[HalfBandLanes::maxStages];
    const int numStages = c.numStages;
    const int direct = numStages - numStages / 2;

    for (int k = 0; k < numStages; ++k)
        alpha[k] = V::set1 (c.alpha[k]);
    loadStates<V> (lanes, count, numStages, state);

    alignas (32) float in[halfBandChunk * W];
    alignas (32) float out[2 * halfBandChunk * W];

    for (int start = 0; start < numSamples; start += halfBandChunk)
    {
        const int n = numSamples - start < halfBandChunk ? numSamples - start : halfBandChunk;

        for (int l = 0; l < W; ++l)
            for (int i = 0; i < n; ++i)
                in[i * W + l] = l < count ? lanes[l].input[start + i] : 0.0f;

        for (int i = 0; i < n; ++i)
        {
            const auto x = V::load (in + i * W);
            V::store (out + (2 * i) * W, allpassChain<V> (alpha, state, 0, direct, x));
            V::store (out + (2 * i + 1) * W, allpassChain<V> (alpha, state, direct, numStages, x));
        }

        for (int l = 0; l < count; ++l)
        {
            float* target = lanes[l].output + 2 * start;
            for (int i = 0; i < 2 * n; ++i)
                target[i] = out[i * W + l];
        }
    }

    storeStates<V> (lanes, count, numStages, state);
}

template <class V>
void downGroup (const HalfBandLanes::Coefficients& c, const HalfBandLanes::Lane* lanes, int count, int numSamples) noexcept
{
    constexpr int W = V::width;
    typename V::Reg alpha[HalfBandLanes::maxStages], state[HalfBandLanes::maxStages + 1];
    const int numStages = c.numStages;
    const int direct = numStages - numStages / 2;

    for (int k = 0; k < numStages; ++k)
        alpha[k] = V::set1 (c.alpha[k]);
    loadStates<V> (lanes, count, numStages + 1, state);

    auto delay = state[numStages];
    const auto half = V::set1 (0.5f);

    alignas (32) float in[2 * halfBandChunk * W];
    alignas (32) float out[halfBandChunk * W];

    for (int start = 0; start < numSamples; start += halfBandChunk)
    {
        const int n = numSamples - start < halfBandChunk ? numSamples - start : halfBandChunk;

        for (int l = 0; l < W; ++l)
            for (int i = 0; i < 2 * n; ++i)
                in[i * W + l] = l < count ? lanes[l].input[2 * start + i] : 0.0f;

        for (int i = 0; i < n; ++i)
        {
            const auto directOut = allpassChain<V> (alpha, state, 0, direct, V::load (in + (2 * i) * W));
            const auto delayedOut = allpassChain<V> (alpha, state, direct, numStages, V::load (in + (2 * i + 1) * W));
            V::store (out + i * W, V::mul (V::add (delay, directOut), half));
            delay = delayedOut;
        }

        for (int l = 0; l < count; ++l)
        {
            float* target = lanes[l].output + start;
            for (int i = 0; i < n; ++i)
                target[i] = out[i * W + l];
        }
    }

    state[numStages] = delay;
    storeStates<V> (lanes, count, numStages + 1, state);
}

template <class V>
void runHalfBandUp (const HalfBandLanes::Coefficients& c, const HalfBandLanes::Lane* lanes, int numLanes, int numSamples) noexcept
{
    for (int first = 0; first < numLanes; first += V::width)
        upGroup<V> (c, lanes + first, numLanes - first < V::width ? numLanes - first : V::width, numSamples);
}

template <class V>
void runHalfBandDown (const HalfBandLanes::Coefficients& c, const HalfBandLanes::Lane* lanes, int numLanes, int numSamples) noexcept
{
    for (int first = 0; first < numLanes; first += V::width)
        downGroup<V> (c, lanes + first, numLanes - first < V::width ? numLanes - first : V::width, numSamples);
}
} // namespace
} // namespace vxdsp
