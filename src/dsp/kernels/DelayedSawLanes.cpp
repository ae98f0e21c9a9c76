/*
 * Renders the saw in whole groups of lanes: render picks the width, and renderAtWidth rounds the
 * count down and passes delayed through the kernel. Samples past the returned count are left
 * unwritten, and the caller carries on there with the updated delayed.
 */
#include "dsp/kernels/DelayedSawLanes.h"

#include "dsp/kernels/DelayedSawLanesKernel.h"
#include "dsp/kernels/LanesSse2.h"
#include "dsp/kernels/SimdDispatch.h"

namespace vxdsp
{
float delayedSawSse2 (float* out, const float* phases, const float* increments, const float* edges, float edge,
                      float delayed, int count) noexcept
{
    return renderDelayedSaw<Sse2> (out, phases, increments, edges, edge, delayed, count);
}

int DelayedSawLanes::render (float* out, const float* phases, const float* increments, const float* edges, float edge,
                             float& delayed, int numSamples) noexcept
{
    return renderAtWidth (SimdDispatch::laneWidth(), out, phases, increments, edges, edge, delayed, numSamples);
}

int DelayedSawLanes::renderAtWidth (int width, float* out, const float* phases, const float* increments,
                                    const float* edges, float edge, float& delayed, int numSamples) noexcept
{
    // A wide request without processor support falls through to four lanes.
    if (width >= SimdDispatch::wideWidth && SimdDispatch::wideLanesAvailable())
    {
        // Clearing the low three bits turns 29 into 24. A count of 0 makes the kernel return
        // delayed unchanged.
        const int count = numSamples > 0 ? numSamples & ~7 : 0;
        delayed = delayedSawAvx2 (out, phases, increments, edges, edge, delayed, count);
        return count;
    }
    const int count = numSamples > 0 ? numSamples & ~3 : 0;
    delayed = delayedSawSse2 (out, phases, increments, edges, edge, delayed, count);
    return count;
}
} // namespace vxdsp
