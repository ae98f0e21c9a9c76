/*
 * Turns per-sample phase increments into wavetable samples for four accumulators at once,
 * optionally halving the rate as it goes. The data buffers are reused at each stage: increments
 * become phases, then phases become samples. Wide kernels take groups of four samples while phases
 * and increments are in range; stepPhases and the table read take the groups they refuse and the
 * tail. The phases array and the filter states are the hand-over between these paths, so groups
 * must run in sample order.
 */
#include "dsp/kernels/WavetableLanes.h"

#include "dsp/kernels/LanesSse2.h"
#include "dsp/kernels/SimdDispatch.h"
#include "dsp/kernels/WavetableLanesKernel.h"
#include "dsp/phase/PhaseMath.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <emmintrin.h>
#include <xmmintrin.h>

namespace vxdsp
{
void wavetableReadLinearSse2 (const float* table, int size, float* samples, int count) noexcept
{
    readLinearLanes<Sse2> (table, size, samples, count);
}

void WavetableLanes::readLinear (const float* table, int size, float* samples, int count) noexcept
{
    readLinearAtWidth (SimdDispatch::laneWidth(), table, size, samples, count);
}

void WavetableLanes::readLinearAtWidth (int width, const float* table, int size, float* samples, int count) noexcept
{
    if (table == nullptr || samples == nullptr || size <= 0 || count <= 0)
        return;

    // Both tests are needed: a caller may ask for width 8 on a processor without it, and then gets
    // the four-lane read.
    if (width >= SimdDispatch::wideWidth && SimdDispatch::wideLanesAvailable())
        wavetableReadLinearAvx2 (table, size, samples, count);
    else
        wavetableReadLinearSse2 (table, size, samples, count);
}

namespace
{
// One step of any phase by any finite increment.
inline float stepAny (float phase, float inc) noexcept
{
    // A phase in [0, 1) plus an increment below 1 in magnitude lies between -1 and 2, so one wrap
    // is enough: 0.75 + 0.5 = 1.25 becomes 0.25. An increment of 2.5 goes to wrapPhase instead.
    return canStepWithoutFloor (phase) && std::abs (inc) < 1.0f ? wrapPhaseStep (phase, inc) : wrapPhase (phase + inc);
}

// Scales the increments; the mask keeps the lanes below 1 in magnitude
// (so finite as well).
inline __m128 scaleIncrements (__m128 v, __m128 scale, __m128& below) noexcept
{
    // Clearing the sign bit gives the magnitude. The comparison is false for NaN, and below
    // gathers the result over successive calls.
    const __m128 absMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    v = _mm_mul_ps (v, scale);
    below = _mm_and_ps (below, _mm_cmplt_ps (_mm_and_ps (v, absMask), _mm_set1_ps (1.0f)));
    return v;
}
} // namespace

void WavetableLanes::stepPhases (float* const* data, float* phases, float scale, int count) noexcept
{
    if (data == nullptr || phases == nullptr || count <= 0)
        return;

    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps (1.0f);
    const __m128 scaleV = _mm_set1_ps (scale);
    float* d0 = data[0];
    float* d1 = data[1];
    float* d2 = data[2];
    float* d3 = data[3];

    // The start phases need this test just once, since both ways of stepping below leave the
    // phases in range.
    bool lanesStep = true;
    for (int k = 0; k < phaseLanes; ++k)
        lanesStep = lanesStep && canStepWithoutFloor (phases[k]);

    __m128 phase = _mm_loadu_ps (phases);

    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        __m128 below = _mm_castsi128_ps (_mm_set1_epi32 (-1));
        __m128 r0 = scaleIncrements (_mm_loadu_ps (d0 + i), scaleV, below);
        __m128 r1 = scaleIncrements (_mm_loadu_ps (d1 + i), scaleV, below);
        __m128 r2 = scaleIncrements (_mm_loadu_ps (d2 + i), scaleV, below);
        __m128 r3 = scaleIncrements (_mm_loadu_ps (d3 + i), scaleV, below);

        // One unfit increment among the sixteen sends the whole group through the scalar steps.
        // The rows are already scaled, so those steps must not scale again.
        if (! lanesStep || _mm_movemask_ps (below) != 0xf)
        {
            // A start phase outside [+0, 1), a whole-turn or non-finite
            // increment: these four samples one by one, after which every
            // phase can step.
            _mm_storeu_ps (phases, phase);
            const __m128 rows[phaseLanes] = { r0, r1, r2, r3 };
            for (int k = 0; k < phaseLanes; ++k)
            {
                alignas (16) float inc[4];
                _mm_store_ps (inc, rows[k]);
                float ph = phases[k];
                // The phase is stored after its step, so the first output is the start phase plus
                // one increment. A non-finite increment counts as 0.
                for (int j = 0; j < 4; ++j)
                    data[k][i + j] = ph = stepAny (ph, finiteOr (inc[j], 0.0f));
                phases[k] = ph;
            }
            phase = _mm_loadu_ps (phases);
            lanesStep = true;
            continue;
        }

        // Rows of four samples per accumulator become four samples of all four.
        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);

        // Each step starts from the phases the one before it left, so the order of these four
        // lines matters. With a phase of 0.9 and an increment of 0.2 the lane holds 0.1.
        r0 = phase = wrapStepLanes<Sse2> (phase, r0, zero, one);
        r1 = phase = wrapStepLanes<Sse2> (phase, r1, zero, one);
        r2 = phase = wrapStepLanes<Sse2> (phase, r2, zero, one);
        r3 = phase = wrapStepLanes<Sse2> (phase, r3, zero, one);

        _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
        _mm_storeu_ps (d0 + i, r0);
        _mm_storeu_ps (d1 + i, r1);
        _mm_storeu_ps (d2 + i, r2);
        _mm_storeu_ps (d3 + i, r3);
    }

    // The tail below continues from the array, not from the register.
    _mm_storeu_ps (phases, phase);

    for (int k = 0; k < phaseLanes; ++k)
    {
        float ph = phases[k];
        // Up to three samples remain, two for a count of 10. Their increments are still unscaled
        // in data, unlike the rows above.
        for (int j = i; j < count; ++j)
            data[k][j] = ph = stepAny (ph, finiteOr (data[k][j] * scale, 0.0f));
        phases[k] = ph;
    }
}

void WavetableLanes::stepAndRead (float* const* data, float* phases, float scale, const float* const* tables,
                                  const int* sizes, int count) noexcept
{
    stepAndReadAtWidth (SimdDispatch::laneWidth(), data, phases, scale, tables, sizes, count);
}

namespace
{
// The tables of stepAndRead's accumulators, a table of silence for those
// without one, and their offsets from the lowest for the wide lanes' gathers
// (32-bit indices: reachable is false where one is too far).
struct TableLayout
{
    const float* table[WavetableLanes::phaseLanes];
    int size[WavetableLanes::phaseLanes];
    const float* base = nullptr;
    int offsets[WavetableLanes::phaseLanes] {};
    bool reachable = true;

    TableLayout (const float* const* tables, const int* sizes) noexcept
    {
        // Two zeros, because a table of size 1 is read with its upper neighbour. Static storage
        // keeps the pointer valid beyond the constructor.
        static constexpr float silence[2] {};
        for (int k = 0; k < WavetableLanes::phaseLanes; ++k)
        {
            const bool usable = tables != nullptr && sizes != nullptr && tables[k] != nullptr && sizes[k] > 0;
            table[k] = usable ? tables[k] : silence;
            size[k] = usable ? sizes[k] : 1;
            // Compared as integers, since the tables may be separate arrays, whose pointers have
            // no defined order.
            if (base == nullptr || (std::uintptr_t) table[k] < (std::uintptr_t) base)
                base = table[k];
        }

        for (int k = 0; k < WavetableLanes::phaseLanes; ++k)
        {
            const auto distance = ((std::uintptr_t) table[k] - (std::uintptr_t) base) / sizeof (float);
            // The margin keeps offset + size, the furthest neighbour read, within an int. Once one
            // table is too far, reachable stays false and later offsets are 0, so the offsets may
            // be used only after checking it.
            reachable = reachable && distance <= (std::uintptr_t) (INT_MAX - size[k] - 1);
            offsets[k] = reachable ? (int) distance : 0;
        }
    }

    void read (int width, float* const* data, int from, int length) const noexcept
    {
        for (int k = 0; k < WavetableLanes::phaseLanes; ++k)
            WavetableLanes::readLinearAtWidth (width, table[k], size[k], data[k] + from, length);
    }
};

bool phasesStep (const float* phases) noexcept
{
    bool lanesStep = true;
    for (int k = 0; k < WavetableLanes::phaseLanes; ++k)
        lanesStep = lanesStep && canStepWithoutFloor (phases[k]);
    return lanesStep;
}

// One first-order all-pass step with a single state. From state 0, alpha 0.5 and input 1 give
// output 0.5 and leave state 0.75, which is the next output if the next input is 0.
inline float allpass (float alpha, float& state, float input) noexcept
{
    const float output = alpha * input + state;
    state = input - alpha * output;
    return output;
}

// The down filters one output at a time, on samples from to end (even) of data.
void filterDown (WavetableLanes::DownFilters& filters, const float* const* data, float* const* outs, int from,
                 int end) noexcept
{
    // Even samples take the direct path and odd ones the delayed path. An odd sample's result
    // waits in d for the following output, so samples 6 and 7 yield output 3 from sample 6 and the
    // delayed result of sample 5.
    for (int k = 0; k < WavetableLanes::phaseLanes; ++k)
    {
        const float* alpha = filters.alpha[k];
        float* state = filters.state[k];
        float d = filters.delay[k];
        for (int i = from; i + 1 < end; i += 2)
        {
            const float direct = allpass (alpha[1], state[1], allpass (alpha[0], state[0], data[k][i]));
            const float delayed = allpass (alpha[3], state[3], allpass (alpha[2], state[2], data[k][i + 1]));
            outs[k][i / 2] = (d + direct) * 0.5f;
            d = delayed;
        }
        // Kept for the next group or block, whose first output needs it.
        filters.delay[k] = d;
    }
}
} // namespace

void WavetableLanes::stepAndReadAtWidth (int width, float* const* data, float* phases, float scale,
                                         const float* const* tables, const int* sizes, int count) noexcept
{
    if (data == nullptr || phases == nullptr || count <= 0)
        return;

    const TableLayout layout (tables, sizes);

    int i = 0;
    // If any of these fails, i stays 0 and the code after the loop handles the whole block.
    if (layout.reachable && width >= SimdDispatch::wideWidth && SimdDispatch::wideLanesAvailable())
    {
        while (i + 4 <= count)
        {
            // The kernel returns at the first group holding an increment it cannot take. Say count
            // is 10 and sample 5 has a scaled increment of 1.5: the kernel does 0 to 3, stepPhases
            // does 4 to 7, and the last two samples are left for the code below.
            if (phasesStep (phases))
                i = wavetableStepReadAvx2 (data, phases, scale, layout.base, layout.offsets, layout.size, i, count);
            // The kernel may have used up the whole groups, and a chunk of four would then run
            // past count.
            if (i + 4 > count)
                break;

            // Four samples the lanes do not take.
            float* chunk[phaseLanes] = { data[0] + i, data[1] + i, data[2] + i, data[3] + i };
            stepPhases (chunk, phases, scale, 4);
            layout.read (width, data, i, 4);
            i += 4;
        }
    }

    if (i < count)
    {
        float* rest[phaseLanes] = { data[0] + i, data[1] + i, data[2] + i, data[3] + i };
        stepPhases (rest, phases, scale, count - i);
        layout.read (width, data, i, count - i);
    }
}

bool WavetableLanes::stepReadAndDown (float* const* data, float* phases, float scale, const float* const* tables,
                                      const int* sizes, DownFilters& filters, float* const* outs, int count,
                                      bool steadyIncrements) noexcept
{
    const int width = SimdDispatch::laneWidth();
    // These exits come before any write to data, phases or filters, so the caller can still
    // process the same block another way.
    if (data == nullptr || phases == nullptr || outs == nullptr || count <= 0 || width < SimdDispatch::wideWidth
        || ! SimdDispatch::wideLanesAvailable())
        return false;

    const TableLayout layout (tables, sizes);
    if (! layout.reachable)
        return false;

    // Steady: the first increments are kept apart, since the scalar steps
    // write their samples over data (where only the first increment need
    // be); the samples those steps take get their increments from these.
    float first[phaseLanes] {};
    float* firstOnly[phaseLanes] = { first, first + 1, first + 2, first + 3 };
    if (steadyIncrements)
        for (int k = 0; k < phaseLanes; ++k)
            first[k] = data[k][0];
    // The kept increments are unscaled, as stepPhases applies scale itself.
    const auto fillSteady = [&] (int from, int length)
    {
        if (steadyIncrements)
            for (int k = 0; k < phaseLanes; ++k)
                std::fill (data[k] + from, data[k] + from + length, first[k]);
    };

    int i = 0;
    while (i + 4 <= count)
    {
        // Steady increments of 1 or more in magnitude make the kernel return at once each time, so
        // all groups then go through the steps below.
        if (phasesStep (phases))
            i = wavetableStepReadDownAvx2 (steadyIncrements ? firstOnly : data, phases, scale, layout.base,
                                           layout.offsets, layout.size, filters, outs, i, count, steadyIncrements);
        if (i + 4 > count)
            break;

        // Four samples the lanes do not take.
        fillSteady (i, 4);
        float* chunk[phaseLanes] = { data[0] + i, data[1] + i, data[2] + i, data[3] + i };
        stepPhases (chunk, phases, scale, 4);
        layout.read (width, data, i, 4);
        // The kernel writes its filter states back before returning, so this carries on from them,
        // and the next kernel call carries on from here.
        filterDown (filters, data, outs, i, i + 4);
        i += 4;
    }

    if (i < count)
    {
        fillSteady (i, count - i);
        float* rest[phaseLanes] = { data[0] + i, data[1] + i, data[2] + i, data[3] + i };
        stepPhases (rest, phases, scale, count - i);
        layout.read (width, data, i, count - i);
        // filterDown works in pairs: with an odd count the last sample would advance the phase but
        // give no output.
        filterDown (filters, data, outs, i, count);
    }
    return true;
}
} // namespace vxdsp
