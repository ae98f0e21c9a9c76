/*
 * Writes a linear ramp, whole groups of eight through AVX2 where allowed and the remaining samples
 * one by one.
 */
#include "dsp/kernels/RampLanes.h"

#include "dsp/kernels/SimdDispatch.h"

namespace vxdsp
{
void RampLanes::fill (float start, float step, float* out, int count) noexcept
{
    fillAtWidth (SimdDispatch::laneWidth(), start, step, out, count);
}

void RampLanes::fillAtWidth (int width, float start, float step, float* out, int count) noexcept
{
    int j = 0;

    if (width >= SimdDispatch::wideWidth && SimdDispatch::wideLanesAvailable())
        j = rampFillAvx2 (start, step, out, count);

    // With count 19 the wide call returns 16, and this loop writes start + 17 to 19 steps.
    for (; j < count; ++j)
        out[j] = start + (float) (j + 1) * step;
}
} // namespace vxdsp
