// The eight-lane over-sampled ladder kernel. This file alone is compiled for
// AVX2 and is only called where the processor has it.
#include "dsp/kernels/LanesAvx2.h"
#include "dsp/kernels/OversampledLadderLanesKernel.h"

namespace vxdsp
{
void oversampledLadderAvx2 (const OversampledLadderLanes::Pass& pass, int start, int numSamples,
                            const LadderLanes::Table& input, const LadderLanes::Table& feedback) noexcept
{
    runOversampledLadder<Avx2> (pass, start, numSamples, input, feedback);
}
} // namespace vxdsp
