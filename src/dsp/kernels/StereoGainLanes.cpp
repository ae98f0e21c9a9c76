/*
 * Turns the mono signal held in left into a weighted, scaled stereo pair, overwriting both
 * channels. The plain entry points pass the current lane width to the AtWidth forms, which check
 * their arguments, run a SIMD kernel over the whole lanes and finish the rest in a scalar loop.
 */
#include "dsp/kernels/StereoGainLanes.h"

#include "dsp/kernels/LanesSse2.h"
#include "dsp/kernels/SimdDispatch.h"
#include "dsp/kernels/StereoGainLanesKernel.h"

namespace vxdsp
{
namespace
{
bool wide (int width) noexcept
{
    // Asking for 8 is not enough: without processor support the callers fall back to the four-lane
    // kernel.
    return width >= SimdDispatch::wideWidth && SimdDispatch::wideLanesAvailable();
}
} // namespace

void StereoGainLanes::applyFixed (float* left, float* right, float weight, float gainLeft, float gainRight, float scale,
                                  int count) noexcept
{
    applyFixedAtWidth (SimdDispatch::laneWidth(), left, right, weight, gainLeft, gainRight, scale, count);
}

void StereoGainLanes::applyBlock (float* left, float* right, float weight, const float* gainLeft,
                                  const float* gainRight, float scale, int count) noexcept
{
    applyBlockAtWidth (SimdDispatch::laneWidth(), left, right, weight, gainLeft, gainRight, scale, count);
}

void StereoGainLanes::applyFixedAtWidth (int width, float* left, float* right, float weight, float gainLeft,
                                         float gainRight, float scale, int count) noexcept
{
    if (left == nullptr || right == nullptr || count <= 0)
        return;

    int i = wide (width) ? stereoGainFixedAvx2 (left, right, weight, gainLeft, gainRight, scale, count)
                         : stereoGainFixedLanes<Sse2> (left, right, weight, gainLeft, gainRight, scale, count);
    // Picks up where the kernel stopped: for 13 samples, eight lanes leave 5 and four lanes leave
    // 1. The multiplication order matches the kernel's, since regrouping could round differently.
    for (; i < count; ++i)
    {
        // Read before left[i] is overwritten, as both outputs need it. With left 0.5, weight 0.5,
        // gains 1 and 0.5 and scale 2, v is 0.25 and the outputs are 0.5 and 0.25.
        const float v = left[i] * weight;
        left[i] = v * gainLeft * scale;
        right[i] = v * gainRight * scale;
    }
}

void StereoGainLanes::applyBlockAtWidth (int width, float* left, float* right, float weight, const float* gainLeft,
                                         const float* gainRight, float scale, int count) noexcept
{
    if (left == nullptr || right == nullptr || gainLeft == nullptr || gainRight == nullptr || count <= 0)
        return;

    int i = wide (width) ? stereoGainBlockAvx2 (left, right, weight, gainLeft, gainRight, scale, count)
                         : stereoGainBlockLanes<Sse2> (left, right, weight, gainLeft, gainRight, scale, count);
    for (; i < count; ++i)
    {
        const float v = left[i] * weight;
        left[i] = v * gainLeft[i] * scale;
        // gainRight[i] is read after left[i] is written, so the gains must not share memory with
        // left.
        right[i] = v * gainRight[i] * scale;
    }
}
} // namespace vxdsp
