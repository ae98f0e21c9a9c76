// The eight-lane phase bend. This file alone is compiled for AVX2 and is only
// called where the processor has it.
#include "dsp/kernels/PhaseBend.h"
#include "dsp/kernels/LanesAvx2.h"
#include "dsp/kernels/PhaseBendKernel.h"

namespace vxdsp
{
int phaseBendAvx2 (float* phases, const float* xs, const float* ys, float x, float y, int n) noexcept
{
    return phaseBendLanes<Avx2> (phases, xs, ys, x, y, n);
}
} // namespace vxdsp
