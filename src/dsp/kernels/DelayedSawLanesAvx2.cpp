// The eight-lane delayed saw. This file alone is compiled for AVX2 and is
// only called where the processor has it.
#include "dsp/kernels/DelayedSawLanes.h"
#include "dsp/kernels/DelayedSawLanesKernel.h"
#include "dsp/kernels/LanesAvx2.h"

namespace vxdsp
{
float delayedSawAvx2 (float* out, const float* phases, const float* increments, const float* edges, float edge,
                      float delayed, int count) noexcept
{
    return renderDelayedSaw<Avx2> (out, phases, increments, edges, edge, delayed, count);
}
} // namespace vxdsp
