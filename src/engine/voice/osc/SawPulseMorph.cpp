/*
 * Generates a waveform that crossfades from saw to pulse, with fractional-sample corrections at
 * its edges. Every render path keeps two running values: next collects what the following output
 * is built from, and current is the finished value being output, one sample late, because an edge
 * must still correct the sample before it. The free-running methods share morphStep and carry saw
 * and pulse already mixed in one pair. The synced method keeps the saw in that pair and the pulse
 * in a second one, so state left by one family means something else to the other unless reset
 * comes between.
 */
#include "engine/voice/osc/SawPulseMorph.h"

#include "dsp/kernels/SimdDispatch.h"
#include "engine/voice/osc/SawPulseMorphKernel.h"

#include <emmintrin.h>

#include <cmath>

namespace
{
// One sample of the free-running generator on state kept in locals.
struct MorphState : SawPulseMorphState
{
    inline float step (float phase, float increment, float morph, float pulseWidth) noexcept
    {
        return morphStep (*this, phase, increment, morph, pulseWidth);
    }
};
} // namespace

void SawPulseMorph::reset (float phase, float pulseWidth) noexcept
{
    next = pulseNext = phase;
    current = pulseCurrent = 0.0f;
    pulseHigh = phase >= 0.5f ? 1 : 0;
    // The first edge fraction then sees no threshold movement, provided the next call passes this
    // same width.
    previousPulseWidth = pulseWidth;
    syncFraction = 0.0f;
    synced = pulseResync = false;
}

float SawPulseMorph::renderSample (float phase, float increment, float morph, float pulseWidth) noexcept
{
    // The braces fill the base's fields in declaration order: next, previousPulseWidth, pulseHigh,
    // current. Reordering SawPulseMorphState would swap values here without an error where the
    // types match.
    MorphState s { next, previousPulseWidth, pulseHigh, current };
    const float out = s.step (phase, increment, morph, pulseWidth);
    next = s.next;
    previousPulseWidth = s.previousPulseWidth;
    pulseHigh = s.pulseHigh;
    current = s.current;
    return out;
}

void SawPulseMorph::renderBlock (float* out, const float* phases, const float* increments, const float* morphs,
                                 const float* widths, int numSamples) noexcept
{
    MorphState s { next, previousPulseWidth, pulseHigh, current };
    for (int i = 0; i < numSamples; ++i)
        out[i] = s.step (phases[i], increments[i], morphs[i], widths[i]);
    next = s.next;
    previousPulseWidth = s.previousPulseWidth;
    pulseHigh = s.pulseHigh;
    current = s.current;
}

void SawPulseMorph::renderSteadyBlock (float* out, const float* phases, const float* increments, float morph,
                                       float pulseWidth, int numSamples) noexcept
{
    MorphState s { next, previousPulseWidth, pulseHigh, current };

    const __m128 width = _mm_set1_ps (pulseWidth);
    const __m128 high = _mm_set1_ps (morph);
    const __m128 rest = _mm_set1_ps (1.0f - morph);
    const __m128 zero = _mm_setzero_ps();
    const __m128 two = _mm_set1_ps (2.0f);
    const __m128 one = _mm_set1_ps (1.0f);

    int i = 0;
    // The first sample on its own: it may still see the previous block's width.
    if (numSamples > 0)
    {
        out[0] = s.step (phases[0], increments[0], morph, pulseWidth);
        i = 1;
    }

    // The wide loop starts after the scalar first sample and returns the index it reached. Fewer
    // than eight samples can remain, which the fours and then the single steps below finish from
    // the same state.
    if (vxdsp::SimdDispatch::laneWidth() >= vxdsp::SimdDispatch::wideWidth)
        i = renderSawPulseSteadyAvx2 (s, out, phases, increments, morph, pulseWidth, i, numSamples);

    while (i + 4 <= numSamples)
    {
        const __m128 phase = _mm_loadu_ps (phases + i);
        // Four samples without an edge: below the width while low, above the
        // increment while high (a NaN counts as an edge, as in step()).
        const int edges = s.pulseHigh == 0 ? _mm_movemask_ps (_mm_cmpnlt_ps (phase, width))
                                           : _mm_movemask_ps (_mm_cmpngt_ps (phase, _mm_loadu_ps (increments + i)));
        if (edges != 0)
        {
            // Sample by sample up to the first edge, then on in fours.
            const int end = i + __builtin_ctz ((unsigned) edges) + 1;
            // With edges 0b0100 the lowest set bit is 2, so end is i + 3: two plain samples and
            // the edge itself go through step, which flips pulseHigh before the comparison is
            // chosen again.
            for (; i < end; ++i)
                out[i] = s.step (phases[i], increments[i], morph, pulseWidth);
            continue;
        }

        const __m128 level = s.pulseHigh != 0 ? high : zero;
        // This is morphStep's formula for next without an edge; the added zero stands in for its
        // acc term, keeping the arithmetic identical.
        const __m128 nexts = _mm_add_ps (_mm_add_ps (level, _mm_mul_ps (rest, phase)), zero);
        // Each output is the previous sample's next value.
        __m128 currents = _mm_shuffle_ps (nexts, nexts, _MM_SHUFFLE (2, 1, 0, 3));
        currents = _mm_move_ss (currents, _mm_set_ss (s.next));
        _mm_storeu_ps (out + i, _mm_sub_ps (_mm_mul_ps (two, currents), one));

        // After four scalar steps current would be the third sample's next value and next the
        // fourth's, hence lanes 2 and 3.
        s.current = _mm_cvtss_f32 (_mm_shuffle_ps (nexts, nexts, _MM_SHUFFLE (2, 2, 2, 2)));
        s.next = _mm_cvtss_f32 (_mm_shuffle_ps (nexts, nexts, _MM_SHUFFLE (3, 3, 3, 3)));
        s.previousPulseWidth = pulseWidth;
        i += 4;
    }

    for (; i < numSamples; ++i)
        out[i] = s.step (phases[i], increments[i], morph, pulseWidth);

    next = s.next;
    previousPulseWidth = s.previousPulseWidth;
    pulseHigh = s.pulseHigh;
    current = s.current;
}

// Works on two delayed pairs, saw and pulse, and mixes them only at the return. The sync is
// evaluated from the slave phase before it advances, so that block must stay ahead of the phase
// update.
float SawPulseMorph::renderSyncedSample (float& phase, float increment, float masterPhase, float masterIncrement,
                                         float morph, float pulseWidth) noexcept
{
    current = next;
    pulseCurrent = pulseNext;
    next = pulseNext = 0.0f;
    synced = pulseResync = false;

    if (masterIncrement > masterPhase)
    {
        // A master phase below its own increment has just wrapped. Phase 0.0025 with increment
        // 0.01 gives 0.25: the wrap happened a quarter of a sample ago.
        syncFraction = edgeFraction (masterPhase, masterIncrement);
        // r is the slave phase reached at the moment of the sync, and so the height of the saw's
        // drop to zero.
        float r = phase + (1.0f - syncFraction) * increment;
        if (r >= 1.0f)
            r -= 1.0f;
        synced = true;
        const float before = syncFraction * syncFraction * 0.5f;
        const float after = (1.0f - syncFraction) * (1.0f - syncFraction) * 0.5f;
        current -= before * r;
        next += after * r;
        if (r >= pulseWidth)
        {
            pulseCurrent -= before;
            pulseNext += after;
        }
        // True if the slave wrapped before the sync (phase > r) or the pulse crossed its width
        // before it. Only then may the rising-edge step below run in a synced sample.
        pulseResync = (phase > r) || (pulseHigh == 0 && r >= pulseWidth);
    }

    phase += increment;
    phase -= std::floor (phase);

    if (increment > phase)
    {
        const float d = edgeFraction (phase, increment);
        pulseHigh = 0;
        current -= d * d * 0.5f;
        next += (1.0f - d) * (1.0f - d) * 0.5f;
    }

    if (! (synced && ! pulseResync) && pulseHigh == 0 && phase >= pulseWidth)
    {
        // The denominator is how far phase and threshold moved relative to each other. Width
        // falling from 0.52 to 0.50 with increment 0.01 gives 0.03; at phase 0.515 the edge lies
        // 0.015 / 0.03 = 0.5 sample back.
        const float d = edgeFraction (phase - pulseWidth, previousPulseWidth - pulseWidth + increment);
        pulseHigh = 1;
        pulseCurrent += d * d * 0.5f;
        pulseNext -= (1.0f - d) * (1.0f - d) * 0.5f;
    }

    if (synced)
    {
        // The slave restarted at zero and has run only since the sync: increment 0.02 and fraction
        // 0.25 give 0.005. This must precede the lines below, which add the uncorrected saw and
        // pulse for the new phase.
        phase = increment * syncFraction;
        pulseHigh = 0;
    }

    next += phase;
    pulseNext += phase >= pulseWidth ? 1.0f : 0.0f;
    previousPulseWidth = pulseWidth;

    return (1.0f - morph) * (2.0f * current - 1.0f) + morph * (2.0f * pulseCurrent - 1.0f);
}
