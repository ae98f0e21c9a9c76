#pragma once

// The over-sampled ladder lane kernel, generic over a register type. Included
// only by the files that instantiate it for one instruction set (internal
// linkage).

#include "dsp/kernels/HalfBandLanesKernel.h"
#include "dsp/kernels/LadderLanesKernel.h"
#include "dsp/kernels/OversampledLadderLanes.h"

namespace vxdsp
{
namespace
{
constexpr int oversampledChunk = 32;

// One group of at most K registers of lanes, from lane `first` of the bank;
// the lanes past `count` run on silence and their audio is dropped.
template <class V, int K, bool Filter>
void oversampledGroup (const OversampledLadderLanes::Pass& pass, int first, int count, int start, int numSamples,
                       const LadderLanes::Table& in, const LadderLanes::Table& fb) noexcept
{
    using Reg = typename V::Reg;
    using Bank = OversampledLadderLanes::Bank;
    constexpr int W = V::width;
    constexpr int stride = K * W;
    constexpr int maxStages = HalfBandLanes::maxStages;

    Bank& bank = *pass.bank;
    const int numUp = pass.up->numStages, directUp = numUp - numUp / 2;
    const int numDown = pass.down->numStages, directDown = numDown - numDown / 2;

    Reg upAlpha[maxStages], downAlpha[maxStages];
    Reg upState[K][maxStages], downState[K][maxStages], delay[K];
    LadderRegister<V> ladder[K];

    for (int k = 0; k < numUp; ++k)
        upAlpha[k] = V::set1 (pass.up->alpha[k]);
    for (int k = 0; k < numDown; ++k)
        downAlpha[k] = V::set1 (pass.down->alpha[k]);

    const typename LadderRegister<V>::Tables tables {
        V::set1 (in.scaler), V::set1 (in.offset), V::set1 (in.minimum), V::set1 (in.maximum),
        V::set1 (fb.scaler), V::set1 (fb.offset), V::set1 (fb.minimum), V::set1 (fb.maximum),
        V::set1 (-3.0f), V::set1 (3.0f), &in, &fb
    };

    for (int r = 0; r < K; ++r)
    {
        const int lane = first + r * W;
        for (int k = 0; k < numUp; ++k)
            upState[r][k] = V::load (bank.up[k] + lane);
        for (int k = 0; k < numDown; ++k)
            downState[r][k] = V::load (bank.down[k] + lane);
        delay[r] = V::load (bank.down[numDown] + lane);

        if constexpr (Filter)
        {
            auto& l = ladder[r];
            const auto column = [&bank, lane] (int k) { return V::load (bank.coefficients[k] + lane); };
            l.drive = column (OversampledLadderLanes::drive);
            l.gain = column (OversampledLadderLanes::gain);
            l.drive2 = column (OversampledLadderLanes::drive2);
            l.gain2 = column (OversampledLadderLanes::gain2);
            l.feedback = column (OversampledLadderLanes::feedback);
            l.compensation = column (OversampledLadderLanes::compensation);
            l.dcPole = column (OversampledLadderLanes::dcPole);
            l.a1 = column (OversampledLadderLanes::a1);
            l.b0 = column (OversampledLadderLanes::b0);
            l.b1 = column (OversampledLadderLanes::b1);
            l.mix0 = column (OversampledLadderLanes::mix0);
            l.mix1 = column (OversampledLadderLanes::mix1);
            l.mix2 = column (OversampledLadderLanes::mix2);
            l.mix3 = column (OversampledLadderLanes::mix3);
            l.mix4 = column (OversampledLadderLanes::mix4);
            l.s0 = V::load (bank.ladder[0] + lane);
            l.s1 = V::load (bank.ladder[1] + lane);
            l.s2 = V::load (bank.ladder[2] + lane);
            l.s3 = V::load (bank.ladder[3] + lane);
            l.s4 = V::load (bank.ladder[4] + lane);
            l.prevIn = V::load (bank.ladder[5] + lane);
            l.prevOut = V::load (bank.ladder[6] + lane);
        }
    }

    const auto half = V::set1 (0.5f);
    const float* const* inputs = pass.inputs + first;
    float* const* outputs = pass.outputs + first;

    alignas (32) float buffer[oversampledChunk * stride];

    for (int offset = 0; offset < numSamples; offset += oversampledChunk)
    {
        const int n = numSamples - offset < oversampledChunk ? numSamples - offset : oversampledChunk;
        const int from = start + offset;

        for (int l = 0; l < stride; ++l)
        {
            const float* source = l < count ? inputs[l] + from : nullptr;
            for (int i = 0; i < n; ++i)
                buffer[i * stride + l] = source != nullptr ? source[i] : 0.0f;
        }

        for (int i = 0; i < n; ++i)
            for (int r = 0; r < K; ++r)
            {
                float* frame = buffer + i * stride + r * W;
                const Reg x = V::load (frame);
                Reg even = allpassChain<V> (upAlpha, upState[r], 0, directUp, x);
                Reg odd = allpassChain<V> (upAlpha, upState[r], directUp, numUp, x);

                if constexpr (Filter)
                {
                    even = ladder[r].step (even, tables);
                    odd = ladder[r].step (odd, tables);
                }

                const Reg directOut = allpassChain<V> (downAlpha, downState[r], 0, directDown, even);
                const Reg delayedOut = allpassChain<V> (downAlpha, downState[r], directDown, numDown, odd);
                V::store (frame, V::mul (V::add (delay[r], directOut), half));
                delay[r] = delayedOut;
            }

        for (int l = 0; l < count; ++l)
        {
            float* target = outputs[l] + from;
            for (int i = 0; i < n; ++i)
                target[i] = buffer[i * stride + l];
        }
    }

    for (int r = 0; r < K; ++r)
    {
        const int lane = first + r * W;
        for (int k = 0; k < numUp; ++k)
            V::store (bank.up[k] + lane, upState[r][k]);
        for (int k = 0; k < numDown; ++k)
            V::store (bank.down[k] + lane, downState[r][k]);
        V::store (bank.down[numDown] + lane, delay[r]);

        if constexpr (Filter)
        {
            const auto& l = ladder[r];
            V::store (bank.ladder[0] + lane, l.s0);
            V::store (bank.ladder[1] + lane, l.s1);
            V::store (bank.ladder[2] + lane, l.s2);
            V::store (bank.ladder[3] + lane, l.s3);
            V::store (bank.ladder[4] + lane, l.s4);
            V::store (bank.ladder[5] + lane, l.prevIn);
            V::store (bank.ladder[6] + lane, l.prevOut);
        }
    }
}

// Two registers at a time while more than one register's worth is left.
template <class V, bool Filter>
void runOversampledGroups (const OversampledLadderLanes::Pass& pass, int start, int numSamples,
                           const LadderLanes::Table& in, const LadderLanes::Table& fb) noexcept
{
    constexpr int W = V::width;
    const int numLanes = pass.numLanes;
    int done = 0;

    for (; numLanes - done > W; done += 2 * W)
        oversampledGroup<V, 2, Filter> (pass, pass.firstLane + done, numLanes - done < 2 * W ? numLanes - done : 2 * W,
                                        start, numSamples, in, fb);
    if (done < numLanes)
        oversampledGroup<V, 1, Filter> (pass, pass.firstLane + done, numLanes - done, start, numSamples, in, fb);
}

template <class V>
void runOversampledLadder (const OversampledLadderLanes::Pass& pass, int start, int numSamples,
                           const LadderLanes::Table& in, const LadderLanes::Table& fb) noexcept
{
    if (pass.filter)
        runOversampledGroups<V, true> (pass, start, numSamples, in, fb);
    else
        runOversampledGroups<V, false> (pass, start, numSamples, in, fb);
}
} // namespace
} // namespace vxdsp
