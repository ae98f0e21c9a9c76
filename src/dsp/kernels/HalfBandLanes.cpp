/*
 * Checks the arguments of the half-band up- and down-sampler and passes the lanes to the SSE2 or
 * AVX2 kernel. The calls without a width ask the dispatcher for one and go through the AtWidth
 * versions, so both routes meet the same checks. No filter memory is kept here: it lies in the
 * lanes' state arrays, which the caller must carry from block to block.
 */
#include "dsp/kernels/HalfBandLanes.h"

#include "dsp/kernels/HalfBandLanesKernel.h"
#include "dsp/kernels/LanesSse2.h"
#include "dsp/kernels/SimdDispatch.h"

namespace vxdsp
{
void halfBandUpSse2 (const HalfBandLanes::Coefficients& c, const HalfBandLanes::Lane* lanes, int numLanes, int numSamples) noexcept
{
    runHalfBandUp<Sse2> (c, lanes, numLanes, numSamples);
}

void halfBandDownSse2 (const HalfBandLanes::Coefficients& c, const HalfBandLanes::Lane* lanes, int numLanes, int numSamples) noexcept
{
    runHalfBandDown<Sse2> (c, lanes, numLanes, numSamples);
}

namespace
{
bool usable (const HalfBandLanes::Coefficients& c, const HalfBandLanes::Lane* lanes, int numLanes, int numSamples) noexcept
{
    // The kernels hold coefficients and states in arrays sized by maxStages, so a larger count
    // would overrun them. A refused call leaves outputs and states untouched.
    return lanes != nullptr && numLanes > 0 && numSamples > 0 && c.numStages > 0 && c.numStages <= HalfBandLanes::maxStages;
}

bool wide (int width) noexcept
{
    // The width alone does not decide: 8 on a processor without wide lanes falls back to the SSE2
    // kernel.
    return width >= SimdDispatch::wideWidth && SimdDispatch::wideLanesAvailable();
}
} // namespace

void HalfBandLanes::up (const Coefficients& c, const Lane* lanes, int numLanes, int numSamples) noexcept
{
    upAtWidth (SimdDispatch::laneWidth(), c, lanes, numLanes, numSamples);
}

void HalfBandLanes::down (const Coefficients& c, const Lane* lanes, int numLanes, int numSamples) noexcept
{
    downAtWidth (SimdDispatch::laneWidth(), c, lanes, numLanes, numSamples);
}

void HalfBandLanes::upAtWidth (int width, const Coefficients& c, const Lane* lanes, int numLanes, int numSamples) noexcept
{
    if (! usable (c, lanes, numLanes, numSamples))
        return;

    if (wide (width))
        halfBandUpAvx2 (c, lanes, numLanes, numSamples);
    else
        halfBandUpSse2 (c, lanes, numLanes, numSamples);
}

void HalfBandLanes::downAtWidth (int width, const Coefficients& c, const Lane* lanes, int numLanes, int numSamples) noexcept
{
    if (! usable (c, lanes, numLanes, numSamples))
        return;

    if (wide (width))
        halfBandDownAvx2 (c, lanes, numLanes, numSamples);
    else
        halfBandDownSse2 (c, lanes, numLanes, numSamples);
}

void HalfBandLanes::snapToZero (float* state, int numStates) noexcept
{
    // Without branches: which states snap is close to random.
    for (int k = 0; k < numStates; ++k)
    {
        const float s = state[k];
        // NaN fails both comparisons, so it becomes 0 as well and cannot stay in the recursion.
        state[k] = s < -1.0e-8f || s > 1.0e-8f ? s : 0.0f;
    }
}
} // namespace vxdsp
