// The triangle eight at a time. This file alone is compiled for AVX2 and is
// only called where the processor has it.
#include "dsp/kernels/LanesAvx2.h"
#include "engine/voice/osc/TriangleBlockKernel.h"

int renderTriangleAvx2 (float* out, const float* phases, int numSamples, float dt) noexcept
{
    return renderTriangleRegisters<vxdsp::Avx2> (out, phases, 0, numSamples, dt);
}
