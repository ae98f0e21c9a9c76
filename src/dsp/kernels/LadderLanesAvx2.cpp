// The eight-lane ladder kernel. This file alone is compiled for AVX2 and is
// only called where the processor has it.
#include "dsp/kernels/LadderLanesKernel.h"
#include "dsp/kernels/LanesAvx2.h"

namespace vxdsp
{

void ladderLanesAvx2 (const LadderLanes::Lane* lanes, int numLanes, int numSamples,
                      const LadderLanes::Table& input, const LadderLanes::Table& feedback) noexcept
{
    runLadderLanes<Avx2> (lanes, numLanes, numSamples, input, feedback);
}
} // namespace vxdsp
