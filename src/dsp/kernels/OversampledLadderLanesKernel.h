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

// The ladder coefficients and states of the register of lanes from `lane`;
// inlined, or a call inside a group's setup would spill all its registers.
template <class V>
[[gnu::always_inline]] inline void loadLadder (const OversampledLadderLanes::Bank& bank, int lane, LadderRegister<V>& l) noexcept
{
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

template <class V>
inline void storeLadder (OversampledLadderLanes::Bank& bank, int lane, const LadderRegister<V>& l) noexcept
{
    V::store (bank.ladder[0] + lane, l.s0);
    V::store (bank.ladder[1] + lane, l.s1);
    V::store (bank.ladder[2] + lane, l.s2);
    V::store (bank.ladder[3] + lane, l.s3);
    V::store (bank.ladder[4] + lane, l.s4);
    V::store (bank.ladder[5] + lane, l.prevIn);
    V::store (bank.ladder[6] + lane, l.prevOut);
}

template <class V>
typename LadderRegister<V>::Tables tablesOf (const LadderLanes::Table& in, const LadderLanes::Table& fb) noexcept
{
    return { V::set1 (in.scaler), V::set1 (in.offset), V::set1 (in.minimum), V::set1 (in.maximum),
             V::set1 (fb.scaler), V::set1 (fb.offset), V::set1 (fb.minimum), V::set1 (fb.maximum),
             V::set1 (-3.0f), V::set1 (3.0f), &in, &fb };
}

// One lane of the bank, sample by sample, reading and writing its rows: section
// k of each half-band's direct path runs beside section k of its delayed path
// in the two low lanes of one register (V::pair), the direct path's last
// section alone where it has one more. Up and Down, when not 0, are the
// designs' numbers of sections.
// Chained: the output then goes up and down again through the chained
// lane's sections (the same designs) before it is stored.
template <class V, bool Filter, int Up, int Down, bool Chained = false>
void loneLane (const OversampledLadderLanes::Pass& pass, int lane, int start, int numSamples,
               const LadderLanes::Table& inTable, const LadderLanes::Table& fbTable) noexcept
{
    using Reg = typename V::Reg;
    constexpr int maxStages = HalfBandLanes::maxStages;
    auto& bank = *pass.bank;
    const auto& upDesign = *pass.up;
    const auto& downDesign = *pass.down;
    const int numUp = Up > 0 ? Up : upDesign.numStages, numDown = Down > 0 ? Down : downDesign.numStages;
    const int directUp = numUp - numUp / 2, pairedUp = numUp / 2;
    const int directDown = numDown - numDown / 2, pairedDown = numDown / 2;

    // Paired sections from 0, a lone last direct section at `paired`.
    Reg upAlpha[maxStages], upState[maxStages], downAlpha[maxStages], downState[maxStages];
    Reg chainUp[maxStages], chainDown[maxStages];
    const auto loadSections = [] (int column, const float* alphas, float (*rows)[OversampledLadderLanes::maxLanes],
                                  int paired, int direct, Reg* alpha, Reg* state)
    {
        for (int k = 0; k < paired; ++k)
        {
            alpha[k] = V::pair (V::load (alphas + k), V::load (alphas + direct + k));
            state[k] = V::pair (V::load (rows[k] + column), V::load (rows[direct + k] + column));
        }
        for (int k = paired; k < direct; ++k)
        {
            alpha[k] = V::load (alphas + k);
            state[k] = V::load (rows[k] + column);
        }
    };
    loadSections (lane, upDesign.alpha, bank.up, pairedUp, directUp, upAlpha, upState);
    loadSections (lane, downDesign.alpha, bank.down, pairedDown, directDown, downAlpha, downState);

    const int chained = Chained ? pass.chainedFirstLane + lane - pass.firstLane : lane;
    Reg chainDelayed = V::set1 (0.0f);
    if constexpr (Chained)
    {
        loadSections (chained, upDesign.alpha, bank.up, pairedUp, directUp, upAlpha, chainUp);
        loadSections (chained, downDesign.alpha, bank.down, pairedDown, directDown, downAlpha, chainDown);
        chainDelayed = V::load (bank.down[numDown] + chained);
    }

    // The tables in locals, which the row's stores cannot reach: no reading
    // them again after each store.
    const LadderLanes::Table in = inTable, fb = fbTable;
    const auto tables = tablesOf<V> (in, fb);

    const auto half = V::set1 (0.5f);
    LadderRegister<V> one {};
    if constexpr (Filter)
        loadLadder<V> (bank, lane, one);
    Reg delayed = V::load (bank.down[numDown] + lane);
    const float* source = pass.inputs[lane] + start;
    float* target = pass.outputs[lane] + start;

    // The chained lane's own pass, of one output sample read back. It runs a
    // few samples behind the ladder, on outputs long done: on the sample just
    // stored, its sections would wait on the ladder and hold back the
    // ladder's next steps.
    constexpr int chainLag = 4;
    [[maybe_unused]] const auto chainSample = [&] (int i) noexcept
    {
        const Reg x2 = V::load (target + i);
        const Reg up2 = allpassChain<V> (upAlpha, chainUp, 0, pairedUp, V::pair (x2, x2));
        const Reg even2 = allpassChain<V> (upAlpha, chainUp, pairedUp, directUp, V::first (up2));
        const Reg down2 = allpassChain<V> (downAlpha, chainDown, 0, pairedDown, V::pair (even2, V::second (up2)));
        const Reg directOut2 = allpassChain<V> (downAlpha, chainDown, pairedDown, directDown, V::first (down2));
        V::store (target + i, V::mul (V::add (chainDelayed, directOut2), half));
        chainDelayed = V::second (down2);
    };

    for (int i = 0; i < numSamples; ++i)
    {
        const Reg x = V::load (source + i);
        const Reg up = allpassChain<V> (upAlpha, upState, 0, pairedUp, V::pair (x, x));
        Reg even = allpassChain<V> (upAlpha, upState, pairedUp, directUp, V::first (up));
        Reg odd = V::second (up);

        if constexpr (Filter)
        {
            even = one.step (even, tables);
            odd = one.step (odd, tables);
        }

        const Reg down = allpassChain<V> (downAlpha, downState, 0, pairedDown, V::pair (even, odd));
        const Reg directOut = allpassChain<V> (downAlpha, downState, pairedDown, directDown, V::first (down));
        V::store (target + i, V::mul (V::add (delayed, directOut), half));
        delayed = V::second (down);

        if constexpr (Chained)
            if (i >= chainLag)
                chainSample (i - chainLag);
    }

    if constexpr (Chained)
        for (int i = numSamples > chainLag ? numSamples - chainLag : 0; i < numSamples; ++i)
            chainSample (i);

    const auto storeSections = [] (int column, float (*rows)[OversampledLadderLanes::maxLanes], int paired, int direct,
                                   const Reg* state)
    {
        for (int k = 0; k < paired; ++k)
        {
            V::store (rows[k] + column, V::first (state[k]));
            V::store (rows[direct + k] + column, V::second (state[k]));
        }
        for (int k = paired; k < direct; ++k)
            V::store (rows[k] + column, state[k]);
    };
    storeSections (lane, bank.up, pairedUp, directUp, upState);
    storeSections (lane, bank.down, pairedDown, directDown, downState);
    V::store (bank.down[numDown] + lane, delayed);

    if constexpr (Chained)
    {
        storeSections (chained, bank.up, pairedUp, directUp, chainUp);
        storeSections (chained, bank.down, pairedDown, directDown, chainDown);
        V::store (bank.down[numDown] + chained, chainDelayed);
    }

    if constexpr (Filter)
        storeLadder<V> (bank, lane, one);
}

// One group of at most K registers of lanes, from lane `first` of the bank;
// the lanes past `count` run on silence and their audio is dropped. Up and
// Down, when not 0, are the designs' numbers of sections.
template <class V, int K, bool Filter, int Up, int Down, bool Chained = false>
void oversampledGroup (const OversampledLadderLanes::Pass& pass, int first, int count, int start, int numSamples,
                       const LadderLanes::Table& in, const LadderLanes::Table& fb) noexcept
{
    using Reg = typename V::Reg;
    using Bank = OversampledLadderLanes::Bank;
    static_assert (K >= 1 && K <= 3);
    constexpr int W = V::width;
    constexpr int stride = K * W;
    constexpr int maxStages = HalfBandLanes::maxStages;

    Bank& bank = *pass.bank;
    const int numUp = Up > 0 ? Up : pass.up->numStages, directUp = numUp - numUp / 2;
    const int numDown = Down > 0 ? Down : pass.down->numStages, directDown = numDown - numDown / 2;

    Reg upAlpha[maxStages], downAlpha[maxStages];
    Reg upState[(std::size_t) K][maxStages], downState[(std::size_t) K][maxStages], delay[(std::size_t) K];
    LadderRegister<V> ladder[(std::size_t) K];
    // The chained lanes' sections.
    Reg chainUp[(std::size_t) K][maxStages], chainDown[(std::size_t) K][maxStages], chainDelay[(std::size_t) K];
    const int chained = Chained ? pass.chainedFirstLane + first - pass.firstLane : first;

    for (int k = 0; k < numUp; ++k)
        upAlpha[k] = V::set1 (pass.up->alpha[k]);
    for (int k = 0; k < numDown; ++k)
        downAlpha[k] = V::set1 (pass.down->alpha[k]);

    const auto tables = tablesOf<V> (in, fb);

    // The up- and down-sampler's states of the register of lanes from `column`.
    const auto loadResampler = [&] (int column, Reg* up, Reg* down, Reg& delayed) noexcept
    {
        for (int k = 0; k < numUp; ++k)
            up[k] = V::load (bank.up[k] + column);
        for (int k = 0; k < numDown; ++k)
            down[k] = V::load (bank.down[k] + column);
        delayed = V::load (bank.down[numDown] + column);
    };
    const auto storeResampler = [&] (int column, const Reg* up, const Reg* down, Reg delayed) noexcept
    {
        for (int k = 0; k < numUp; ++k)
            V::store (bank.up[k] + column, up[k]);
        for (int k = 0; k < numDown; ++k)
            V::store (bank.down[k] + column, down[k]);
        V::store (bank.down[numDown] + column, delayed);
    };

    for (int r = 0; r < K; ++r)
    {
        const int lane = first + r * W;
        loadResampler (lane, upState[r], downState[r], delay[r]);

        if constexpr (Filter)
            loadLadder<V> (bank, lane, ladder[r]);

        if constexpr (Chained)
            loadResampler (chained + r * W, chainUp[r], chainDown[r], chainDelay[r]);
    }

    const auto half = V::set1 (0.5f);

    // A chained lane's up and down of one output register (as its own pass computes them).
    const auto chain = [&] (int r, Reg x) noexcept
    {
        const Reg even = allpassChain<V> (upAlpha, chainUp[r], 0, directUp, x);
        const Reg odd = allpassChain<V> (upAlpha, chainUp[r], directUp, numUp, x);
        const Reg directOut = allpassChain<V> (downAlpha, chainDown[r], 0, directDown, even);
        const Reg delayedOut = allpassChain<V> (downAlpha, chainDown[r], directDown, numDown, odd);
        const Reg out = V::mul (V::add (chainDelay[r], directOut), half);
        chainDelay[r] = delayedOut;
        return out;
    };

    // Lanes past `count` read silence and write to a scratch row.
    alignas (32) static const float silence[oversampledChunk] {};
    alignas (32) float dropped[oversampledChunk];
    const float* inputs[(std::size_t) stride];
    float* outputs[(std::size_t) stride];
    alignas (32) float buffer[(std::size_t) (oversampledChunk * stride)];
    alignas (32) float doubled[(std::size_t) (2 * oversampledChunk * stride)];

    for (int offset = 0; offset < numSamples; offset += oversampledChunk)
    {
        const int n = numSamples - offset < oversampledChunk ? numSamples - offset : oversampledChunk;
        const int whole = n - n % W;

        for (int l = 0; l < stride; ++l)
        {
            inputs[l] = l < count ? pass.inputs[first + l] + start + offset : silence;
            outputs[l] = l < count ? pass.outputs[first + l] + start + offset : dropped;
        }

        for (int r = 0; r < K; ++r)
        {
            for (int i = 0; i < whole; i += W)
                V::transposeIn (inputs + r * W, i, buffer + i * stride + r * W, stride);
            for (int l = r * W; l < (r + 1) * W; ++l)
                for (int i = whole; i < n; ++i)
                    buffer[i * stride + l] = inputs[l][i];
        }

        if constexpr (K == 1)
        {
            // One register: its recursions are one chain from sample to
            // sample, so up, ladder and down go sample by sample, and the
            // up- and down-sampling of the samples around overlap the
            // ladder's steps.
            LadderRegister<V> one = ladder[0];
            Reg last = delay[0];

            for (int i = 0; i < n; ++i)
            {
                const Reg x = V::load (buffer + i * W);
                Reg even = allpassChain<V> (upAlpha, upState[0], 0, directUp, x);
                Reg odd = allpassChain<V> (upAlpha, upState[0], directUp, numUp, x);

                if constexpr (Filter)
                {
                    even = one.step (even, tables);
                    odd = one.step (odd, tables);
                }

                const Reg directOut = allpassChain<V> (downAlpha, downState[0], 0, directDown, even);
                const Reg delayedOut = allpassChain<V> (downAlpha, downState[0], directDown, numDown, odd);
                const Reg y = V::mul (V::add (last, directOut), half);
                last = delayedOut;
                if constexpr (Chained)
                    V::store (buffer + i * W, chain (0, y));
                else
                    V::store (buffer + i * W, y);
            }

            ladder[0] = one;
            delay[0] = last;
        }
        else
        {
            // Up, ladder and down each over the chunk, so that each keeps its
            // own states in registers; the doubled rate stays in this buffer.
            for (int i = 0; i < n; ++i)
                for (int r = 0; r < K; ++r)
                {
                    const Reg x = V::load (buffer + i * stride + r * W);
                    V::store (doubled + (2 * i) * stride + r * W, allpassChain<V> (upAlpha, upState[r], 0, directUp, x));
                    V::store (doubled + (2 * i + 1) * stride + r * W, allpassChain<V> (upAlpha, upState[r], directUp, numUp, x));
                }

            if constexpr (Filter)
            {
                LadderRegister<V> one = ladder[0], two = ladder[K > 1 ? 1 : 0], three = ladder[K > 2 ? 2 : 0];

                for (int i = 0; i < 2 * n; ++i)
                {
                    float* frame = doubled + i * stride;
                    V::store (frame, one.step (V::load (frame), tables));
                    if constexpr (K > 1)
                        V::store (frame + W, two.step (V::load (frame + W), tables));
                    if constexpr (K > 2)
                        V::store (frame + 2 * W, three.step (V::load (frame + 2 * W), tables));
                }

                ladder[0] = one;
                if constexpr (K > 1)
                    ladder[1] = two;
                if constexpr (K > 2)
                    ladder[2] = three;
            }

            for (int i = 0; i < n; ++i)
                for (int r = 0; r < K; ++r)
                {
                    const Reg directOut = allpassChain<V> (downAlpha, downState[r], 0, directDown,
                                                           V::load (doubled + (2 * i) * stride + r * W));
                    const Reg delayedOut = allpassChain<V> (downAlpha, downState[r], directDown, numDown,
                                                            V::load (doubled + (2 * i + 1) * stride + r * W));
                    V::store (buffer + i * stride + r * W, V::mul (V::add (delay[r], directOut), half));
                    delay[r] = delayedOut;
                }

            if constexpr (Chained)
                for (int i = 0; i < n; ++i)
                    for (int r = 0; r < K; ++r)
                    {
                        float* frame = buffer + i * stride + r * W;
                        V::store (frame, chain (r, V::load (frame)));
                    }
        }

        for (int r = 0; r < K; ++r)
        {
            for (int i = 0; i < whole; i += W)
                V::transposeOut (buffer + i * stride + r * W, stride, outputs + r * W, i);
            for (int l = r * W; l < (r + 1) * W && l < count; ++l)
                for (int i = whole; i < n; ++i)
                    outputs[l][i] = buffer[i * stride + l];
        }
    }

    for (int r = 0; r < K; ++r)
    {
        const int lane = first + r * W;
        storeResampler (lane, upState[r], downState[r], delay[r]);

        if constexpr (Filter)
            storeLadder<V> (bank, lane, ladder[r]);

        if constexpr (Chained)
            storeResampler (chained + r * W, chainUp[r], chainDown[r], chainDelay[r]);
    }
}

// Two registers at a time while more than three registers' worth is left,
// then the rest in one group of up to three; lanes of one float one by one.
template <class V, bool Filter, int Up, int Down, bool Chained>
void runOversampledGroups (const OversampledLadderLanes::Pass& pass, int start, int numSamples,
                           const LadderLanes::Table& in, const LadderLanes::Table& fb) noexcept
{
    constexpr int W = V::width;
    const int numLanes = pass.numLanes;

    if constexpr (W == 1)
    {
        for (int l = 0; l < numLanes; ++l)
            loneLane<V, Filter, Up, Down, Chained> (pass, pass.firstLane + l, start, numSamples, in, fb);
    }
    else
    {
        int done = 0;
        for (; numLanes - done > 3 * W; done += 2 * W)
            oversampledGroup<V, 2, Filter, Up, Down, Chained> (pass, pass.firstLane + done, 2 * W, start, numSamples, in, fb);

        const int left = numLanes - done;
        if (left > 2 * W)
            oversampledGroup<V, 3, Filter, Up, Down, Chained> (pass, pass.firstLane + done, left, start, numSamples, in, fb);
        else if (left > W)
            oversampledGroup<V, 2, Filter, Up, Down, Chained> (pass, pass.firstLane + done, left, start, numSamples, in, fb);
        else if (left > 0)
            oversampledGroup<V, 1, Filter, Up, Down, Chained> (pass, pass.firstLane + done, left, start, numSamples, in, fb);
    }
}

// The slots' designs (five sections up, four down) with the counts known to
// the compiler; any other at run time.
template <class V, bool Filter, bool Chained = false>
void runOversampledDesigns (const OversampledLadderLanes::Pass& pass, int start, int numSamples,
                            const LadderLanes::Table& in, const LadderLanes::Table& fb) noexcept
{
    if (pass.up->numStages == 5 && pass.down->numStages == 4)
        runOversampledGroups<V, Filter, 5, 4, Chained> (pass, start, numSamples, in, fb);
    else
        runOversampledGroups<V, Filter, 0, 0, Chained> (pass, start, numSamples, in, fb);
}

template <class V>
void runOversampledLadder (const OversampledLadderLanes::Pass& pass, int start, int numSamples,
                           const LadderLanes::Table& in, const LadderLanes::Table& fb) noexcept
{
    if (pass.filter && pass.chainedFirstLane >= 0)
        runOversampledDesigns<V, true, true> (pass, start, numSamples, in, fb);
    else if (pass.filter)
        runOversampledDesigns<V, true> (pass, start, numSamples, in, fb);
    else
        runOversampledDesigns<V, false> (pass, start, numSamples, in, fb);
}
} // namespace
} // namespace vxdsp
