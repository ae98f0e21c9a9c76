// The over-sampled ladder kernel at eight lanes, and at four and one in AVX2's
// encoding. This file alone is compiled for AVX2 and is only called where the
// processor has it.
#include "dsp/kernels/LanesAvx2.h"
#include "dsp/kernels/LanesSse2.h"
#include "dsp/kernels/OversampledLadderLanesKernel.h"

namespace vxdsp
{
void oversampledLadderAvx2 (const OversampledLadderLanes::Pass& pass, int start, int numSamples,
                            const LadderLanes::Table& input, const LadderLanes::Table& feedback) noexcept
{
    // Up to four lanes run four wide or in the low float as with SSE2, the
    // same operations in their three-operand forms: no copies of values that
    // are read again.
    if (pass.numLanes == 1)
        runOversampledLadder<Sse2Single> (pass, start, numSamples, input, feedback);
    else if (pass.numLanes <= Sse2::width)
        runOversampledLadder<Sse2> (pass, start, numSamples, input, feedback);
    else
        runOversampledLadder<Avx2> (pass, start, numSamples, input, feedback);
}
} // namespace vxdsp
