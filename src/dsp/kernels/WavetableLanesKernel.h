#pragma once

// The scalar forms of the wavetable kernels, for the lane kernels' tails.

#include "dsp/kernels/NanGuards.h"

namespace vxdsp
{
namespace
{
inline float readLinearSample (const float* table, int size, float scale, float phase) noexcept
{
    const float t = scale * clampSafe (phase, 0.0f, 1.0f);
    const int truncated = (int) t;
    const int i = truncated < size - 1 ? truncated : size - 1;
    return table[i] + (table[i + 1] - table[i]) * (t - (float) i);
}
} // namespace
} // namespace vxdsp
