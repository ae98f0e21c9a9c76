// The eight-lane half-band kernels. This file alone is compiled for AVX2 and
// is only called where the processor has it.
#include "dsp/kernels/HalfBandLanesKernel.h"
#include "dsp/kernels/LanesAvx2.h"

namespace vxdsp
{
void halfBandUpAvx2 (const HalfBandLanes::Coefficients& c, const HalfBandLanes::Lane* lanes, int numLanes, int numSamples) noexcept
{
    runHalfBandUp<Avx2> (c, lanes, numLanes, numSamples);
}

void halfBandDownAvx2 (const HalfBandLanes::Coefficients& c, const HalfBandLanes::Lane* lanes, int numLanes, int numSamples) noexcept
{
    runHalfBandDown<Avx2> (c, lanes, numLanes, numSamples);
}
} // namespace vxdsp
