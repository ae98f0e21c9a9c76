#pragma once

#include <cmath>

namespace vxdsp
{

// Fractional part in [0, 1): x - floor (x), with the rounding case that would
// give exactly 1 folded to 0.
inline float wrapPhase (float x) noexcept
{
    const float f = x - std::floor (x);
    return f < 1.0f ? f : 0.0f;
}
} // namespace vxdsp
