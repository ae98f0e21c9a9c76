// The eight-lane stereo gains. This file alone is compiled for AVX2 and is
// only called where the processor has it.
#include "dsp/kernels/StereoGainLanes.h"

#include "dsp/kernels/LanesAvx2.h"
#include "dsp/kernels/StereoGainLanesKernel.h"

namespace vxdsp
{
int stereoGainFixedAvx2 (float* left, float* right, float weight, float gainLeft, float gainRight, float scale,
                         int count) noexcept
{
    return stereoGainFixedLanes<Avx2> (left, right, weight, gainLeft, gainRight, scale, count);
}

int stereoGainBlockAvx2 (float* left, float* right, float weight, const float* gainLeft, const float* gainRight,
                         float scale, int count) noexcept
{
    return stereoGainBlockLanes<Avx2> (left, right, weight, gainLeft, gainRight, scale, count);
}
} // namespace vxdsp
