/*
 * Bends a block of phases in place through the eight-lane or the SSE2 kernel, then finishes the
 * leftover samples with the scalar formula.
 */
#include "dsp/kernels/PhaseBend.h"

#include "dsp/kernels/LanesSse2.h"
#include "dsp/kernels/PhaseBendKernel.h"
#include "dsp/kernels/SimdDispatch.h"

namespace vxdsp
{
namespace
{
void run (float* phases, const float* xs, const float* ys, float x, float y, int n) noexcept
{
    if (phases == nullptr || n <= 0)
        return;

    const bool wide = SimdDispatch::laneWidth() >= SimdDispatch::wideWidth && SimdDispatch::wideLanesAvailable();
    int k = wide ? phaseBendAvx2 (phases, xs, ys, x, y, n) : phaseBendSse2 (phases, xs, ys, x, y, n);

    // The kernel returns how many samples it did: for n = 13 eight lanes stop at 8 and this loop
    // does the last 5.
    for (; k < n; ++k)
        phases[k] = PhaseBend::sample (phases[k], xs != nullptr ? xs[k] : x, ys != nullptr ? ys[k] : y);
}
} // namespace

void PhaseBend::process (float* phases, const float* xs, const float* ys, int n) noexcept
{
    // A null array would make the runner fall back to the fixed 0, so the phases stay unchanged
    // instead.
    if (xs != nullptr && ys != nullptr)
        run (phases, xs, ys, 0.0f, 0.0f, n);
}

void PhaseBend::process (float* phases, float x, float y, int n) noexcept
{
    run (phases, nullptr, nullptr, x, y, n);
}

int phaseBendSse2 (float* phases, const float* xs, const float* ys, float x, float y, int n) noexcept
{
    return phaseBendLanes<Sse2> (phases, xs, ys, x, y, n);
}
} // namespace vxdsp
