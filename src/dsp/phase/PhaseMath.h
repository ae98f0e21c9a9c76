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

// wrapPhase (phase + inc) without floor, for a phase in [+0, 1) and |inc| < 1:
// the sum lies in (-1, 2), where taking off or adding one whole turn is what
// x - floor (x) computes, rounding and the fold of 1 to 0 included. From a
// phase in that range the result is in it again.
inline float wrapPhaseStep (float phase, float inc) noexcept
{
    const float x = phase + inc;

    if (x >= 1.0f)
        return x - 1.0f;

    if (x < 0.0f)
    {
        const float up = x + 1.0f;
        return up < 1.0f ? up : 0.0f;
    }

    return x;
}

// Whether wrapPhaseStep may start from this phase: in [0, 1) and not -0.
inline bool canStepWithoutFloor (float phase) noexcept
{
    return phase >= 0.0f && phase < 1.0f && ! std::signbit (phase);
}
} // namespace vxdsp
