// The eight-lane sum. This file alone is compiled for AVX2 and is only
// called where the processor has it.
#include "dsp/kernels/SumLanes.h"

#include "dsp/kernels/LanesAvx2.h"
#include "dsp/kernels/SumLanesKernel.h"

namespace vxdsp
{
int sumLanesAvx2 (float* destination, const float* const* sources, int numSources, int count) noexcept
{
    return sumLanesOf<Avx2> (destination, sources, numSources, count);
}
} // namespace vxdsp
