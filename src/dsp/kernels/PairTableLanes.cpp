/*
 * Interpolates samples through a pair table in whole SIMD groups, widest first, and returns how
 * many it wrote.
 */
#include "dsp/kernels/PairTableLanes.h"

#include "dsp/kernels/LanesSse2.h"
#include "dsp/kernels/PairTableLanesKernel.h"
#include "dsp/kernels/SimdDispatch.h"

namespace vxdsp
{
int PairTableLanes::read (const Read& table, const float* x, float* out, int numSamples) noexcept
{
    return readAtWidth (SimdDispatch::laneWidth(), table, x, out, numSamples);
}

int PairTableLanes::readAtWidth (int width, const Read& table, const float* x, float* out, int numSamples) noexcept
{
    int done = 0;

    // Without wide lanes done stays 0 and SSE2 starts at the first sample.
    if (width >= SimdDispatch::wideWidth && SimdDispatch::wideLanesAvailable())
        done = pairTableReadAvx2 (table, x, out, numSamples);

    // Of 15 samples at width 8, AVX2 writes 8 and SSE2 the next 4: returns 12, leaving 3.
    return done + pairTableReadSse2 (table, x + done, out + done, numSamples - done);
}

int pairTableReadSse2 (const PairTableLanes::Read& table, const float* x, float* out, int numSamples) noexcept
{
    return readPairTable<Sse2> (table, x, out, numSamples);
}
} // namespace vxdsp
