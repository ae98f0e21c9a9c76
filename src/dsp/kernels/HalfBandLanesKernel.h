/*
 * Filters groups of channels through two allpass paths, one channel per SIMD lane. The run
 * functions split the lanes into groups of one or two registers; a group loads its states, then
 * interleaves the input chunk by chunk, filters it and spreads the result back to the lanes. Going
 * up, the two paths supply alternate output samples; going down, they take alternate input samples
 * and their outputs are averaged. States stay in registers for the whole call and reach the
 * caller's arrays only at its end.
 */
#pragma once

// The half-band lane kernels, generic over a register type. Included only by
// the files that instantiate them for one instruction set (internal linkage).

#include "dsp/kernels/HalfBandLanes.h"

#include <cstddef>

namespace vxdsp
{
namespace
{
// Samples per pass at the lower rate. It bounds the stack buffers: two AVX2 registers make 16
// lanes, so the larger buffer holds 2 x 64 x 16 = 2048 floats.
constexpr int halfBandChunk = 64;

// Each section needs one state: y = a x + s, then s = x - a y, and y feeds the next section. With
// a = 0.5 and s = 0, an input of 1 gives y = 0.5 and s = 0.75; a following 0 gives y = 0.75. An
// empty range returns the input unchanged, which is the delayed path when there is only one stage.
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
    // The AVX2 load and store need 32-byte alignment.
    alignas (32) float values[V::width];
    for (int k = 0; k < numStates; ++k)
    {
        // Lanes from count on get 0 without reading lanes[l], which may lie past the end of the
        // caller's array.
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
        // Only real lanes are written back; the padding lanes have no state array.
        for (int l = 0; l < count; ++l)
            lanes[l].state[k] = values[l];
    }
}

template <class V>
inline int registerCount (int count, int k) noexcept
{
    // With 11 lanes of width 8, register 0 holds 8 and register 1 holds 3.
    const int left = count - k * V::width;
    return left < 0 ? 0 : (left > V::width ? V::width : left);
}

// One group of at most K registers of lanes, run in one loop so that their
// independent recursions overlap; unused lanes run on silence.
template <class V, int K>
void upGroup (const HalfBandLanes::Coefficients& c, const HalfBandLanes::Lane* lanes, int count, int numSamples) noexcept
{
    constexpr int W = V::width;
    constexpr int stride = K * W;
    typename V::Reg alpha[HalfBandLanes::maxStages], state[(std::size_t) K][HalfBandLanes::maxStages];
    const int numStages = c.numStages;
    // An odd stage goes to the direct path: 5 stages split into 3 and 2.
    const int direct = numStages - numStages / 2;

    for (int k = 0; k < numStages; ++k)
        alpha[k] = V::set1 (c.alpha[k]);
    for (int k = 0; k < K; ++k)
        loadStates<V> (lanes + k * W, registerCount<V> (count, k), numStages, state[k]);

    alignas (32) float in[(std::size_t) (halfBandChunk * stride)];
    alignas (32) float out[(std::size_t) (2 * halfBandChunk * stride)];

    for (int start = 0; start < numSamples; start += halfBandChunk)
    {
        // The last chunk may be shorter: 150 samples run as 64, 64 and 22.
        const int n = numSamples - start < halfBandChunk ? numSamples - start : halfBandChunk;

        // Lane l of frame i sits at i * stride + l, so one aligned load fetches a whole register
        // of channels.
        for (int l = 0; l < stride; ++l)
            for (int i = 0; i < n; ++i)
                in[i * stride + l] = l < count ? lanes[l].input[start + i] : 0.0f;

        for (int i = 0; i < n; ++i)
            for (int k = 0; k < K; ++k)
            {
                const auto x = V::load (in + i * stride + k * W);
                // Both paths filter the same x: the direct one gives the even output sample, the
                // delayed one the odd.
                V::store (out + (2 * i) * stride + k * W, allpassChain<V> (alpha, state[k], 0, direct, x));
                V::store (out + (2 * i + 1) * stride + k * W, allpassChain<V> (alpha, state[k], direct, numStages, x));
            }

        for (int l = 0; l < count; ++l)
        {
            // A chunk's output covers twice its input's length, so a lane whose output is its own
            // input would overwrite samples that the next chunk still has to read.
            float* target = lanes[l].output + 2 * start;
            for (int i = 0; i < 2 * n; ++i)
                target[i] = out[i * stride + l];
        }
    }

    for (int k = 0; k < K; ++k)
        storeStates<V> (lanes + k * W, registerCount<V> (count, k), numStages, state[k]);
}

template <class V, int K>
void downGroup (const HalfBandLanes::Coefficients& c, const HalfBandLanes::Lane* lanes, int count, int numSamples) noexcept
{
    constexpr int W = V::width;
    constexpr int stride = K * W;
    // The extra state slot carries the delayed path's previous output between calls.
    typename V::Reg alpha[HalfBandLanes::maxStages], state[(std::size_t) K][HalfBandLanes::maxStages + 1], delay[(std::size_t) K];
    const int numStages = c.numStages;
    const int direct = numStages - numStages / 2;

    for (int k = 0; k < numStages; ++k)
        alpha[k] = V::set1 (c.alpha[k]);
    for (int k = 0; k < K; ++k)
    {
        loadStates<V> (lanes + k * W, registerCount<V> (count, k), numStages + 1, state[k]);
        delay[k] = state[k][numStages];
    }

    const auto half = V::set1 (0.5f);

    alignas (32) float in[(std::size_t) (2 * halfBandChunk * stride)];
    alignas (32) float out[(std::size_t) (halfBandChunk * stride)];

    for (int start = 0; start < numSamples; start += halfBandChunk)
    {
        const int n = numSamples - start < halfBandChunk ? numSamples - start : halfBandChunk;

        for (int l = 0; l < stride; ++l)
            for (int i = 0; i < 2 * n; ++i)
                in[i * stride + l] = l < count ? lanes[l].input[2 * start + i] : 0.0f;

        for (int i = 0; i < n; ++i)
            for (int k = 0; k < K; ++k)
            {
                const auto directOut = allpassChain<V> (alpha, state[k], 0, direct, V::load (in + (2 * i) * stride + k * W));
                const auto delayedOut = allpassChain<V> (alpha, state[k], direct, numStages,
                                                         V::load (in + (2 * i + 1) * stride + k * W));
                // The direct output is paired with the delayed output of the pair before, so delay
                // must be replaced only after this line. For a steady input of 1 both paths settle
                // at 1, and halving the sum keeps that level.
                V::store (out + i * stride + k * W, V::mul (V::add (delay[k], directOut), half));
                delay[k] = delayedOut;
            }

        for (int l = 0; l < count; ++l)
        {
            float* target = lanes[l].output + start;
            for (int i = 0; i < n; ++i)
                target[i] = out[i * stride + l];
        }
    }

    for (int k = 0; k < K; ++k)
    {
        // The loop updates only delay, so it must go back into its slot before the store, or the
        // next block would start from an old value.
        state[k][numStages] = delay[k];
        storeStates<V> (lanes + k * W, registerCount<V> (count, k), numStages + 1, state[k]);
    }
}

// Two registers at a time while more than one register's worth is left.
template <class V>
void runHalfBandUp (const HalfBandLanes::Coefficients& c, const HalfBandLanes::Lane* lanes, int numLanes, int numSamples) noexcept
{
    int first = 0;
    // With width 8, 20 lanes run as a group of 16 and then a single register of 4. For 12 lanes
    // one double group takes all, first ends at 16 and the remainder call is skipped.
    for (; numLanes - first > V::width; first += 2 * V::width)
        upGroup<V, 2> (c, lanes + first, numLanes - first < 2 * V::width ? numLanes - first : 2 * V::width, numSamples);
    if (first < numLanes)
        upGroup<V, 1> (c, lanes + first, numLanes - first, numSamples);
}

template <class V>
void runHalfBandDown (const HalfBandLanes::Coefficients& c, const HalfBandLanes::Lane* lanes, int numLanes, int numSamples) noexcept
{
    int first = 0;
    // Exactly one register's worth skips this loop, so no second register runs on silence alone.
    for (; numLanes - first > V::width; first += 2 * V::width)
        downGroup<V, 2> (c, lanes + first, numLanes - first < 2 * V::width ? numLanes - first : 2 * V::width, numSamples);
    if (first < numLanes)
        downGroup<V, 1> (c, lanes + first, numLanes - first, numSamples);
}
} // namespace
} // namespace vxdsp
