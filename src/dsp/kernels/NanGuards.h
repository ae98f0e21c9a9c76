#pragma once

#include <cmath>

namespace vxdsp
{

// NaN guards shared by the oscillator, envelope and filter engines.

// Any value that is not finite counts as `fallback`.
inline float finiteOr (float v, float fallback) noexcept { return std::isfinite (v) ? v : fallback; }

// Limits v to lo..hi; not-a-number gives lo.
inline float clampSafe (float v, float lo, float hi) noexcept
{
    if (! (v >= lo))
        return lo;
    return v > hi ? hi : v;
}
} // namespace vxdsp
