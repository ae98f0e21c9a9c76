// The eight-lane table read. This file alone is compiled for AVX2 and is only
// called where the processor has it.
#include "dsp/kernels/LanesAvx2.h"
#include "dsp/kernels/LinearTableLanes.h"
#include "dsp/kernels/LinearTableLanesKernel.h"

namespace vxdsp
{
void linearTableAvx2 (const LinearTableLanes::View& t, float* samples, int count) noexcept
{
    linearTableLanes<Avx2> (t, samples, count);
}
} // namespace vxdsp
