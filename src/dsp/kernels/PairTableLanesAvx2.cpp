// The eight-lane pair table read. This file alone is compiled for AVX2 and is
// only called where the processor has it.
#include "dsp/kernels/LanesAvx2.h"
#include "dsp/kernels/PairTableLanesKernel.h"

namespace vxdsp
{
int pairTableReadAvx2 (const PairTableLanes::Read& table, const float* x, float* out, int numSamples) noexcept
{
    return readPairTable<Avx2> (table, x, out, numSamples);
}
} // namespace vxdsp
