#pragma once

// The scalar form of the table read, for the lane kernels' tails.

#include "dsp/kernels/LinearTableLanes.h"

namespace vxdsp
{
namespace
{
inline float linearTableSample (const LinearTableLanes::View& t, float input) noexcept
{
    // jlimit's clamp, with NaN taken as the start of the range.
    const float clamped = ! (input >= t.minInput) ? t.minInput : (t.maxInput < input ? t.maxInput : input);
    const float index = t.scaler * clamped + t.offset;
    const auto i = (unsigned int) index;
    const float f = index - (float) i;
    const float x0 = t.data[i];
    const float x1 = t.data[i + 1];
    return x0 + f * (x1 - x0);
}
} // namespace
} // namespace vxdsp
