/*
 * Adds up to four signals into a destination, whole SIMD lanes first and the leftover samples in a
 * scalar loop that adds in the same order.
 */
#include "dsp/kernels/SumLanes.h"

#include "dsp/kernels/LanesSse2.h"
#include "dsp/kernels/SimdDispatch.h"
#include "dsp/kernels/SumLanesKernel.h"

namespace vxdsp
{
void SumLanes::sum (float* destination, const float* const* sources, int numSources, int count) noexcept
{
    sumAtWidth (SimdDispatch::laneWidth(), destination, sources, numSources, count);
}

void SumLanes::sumAtWidth (int width, float* destination, const float* const* sources, int numSources, int count) noexcept
{
    // Five sources, for instance, write nothing, so the destination keeps its old contents. The
    // individual source pointers are not checked.
    if (destination == nullptr || sources == nullptr || numSources < 1 || numSources > maxSources || count <= 0)
        return;

    const bool wide = width >= SimdDispatch::wideWidth && SimdDispatch::wideLanesAvailable();
    int i = wide ? sumLanesAvx2 (destination, sources, numSources, count)
                 : sumLanesOf<Sse2> (destination, sources, numSources, count);
    for (; i < count; ++i)
    {
        // Adding +0 turns a -0 sample into +0, as adding to a cleared block would.
        float x = sources[0][i] + 0.0f;
        for (int k = 1; k < numSources; ++k)
            x += sources[k][i];
        destination[i] = x;
    }
}
} // namespace vxdsp
