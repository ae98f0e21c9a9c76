#include "engine/voice/osc/OscKernels.h"

#include <cmath>

namespace
{
constexpr float oneThird = 0.33333334f;

inline float fraction (float x) noexcept
{
    return x - std::floor (x);
}

inline float polyBlep (float t, float dt) noexcept
{
    if (t < dt)
    {
        const float x = t / dt - 1.0f;
        return -x * x;
    }
    if (t > 1.0f - dt)
    {
        const float x = (t - 1.0f) / dt + 1.0f;
        return x * x;
    }
    return 0.0f;
}
} // namespace

float polyBlamp (float t, float dt) noexcept
{
    if (t < dt)
    {
        const float x = t / dt - 1.0f;
        return -x * x * x * oneThird;
    }
    if (t > 1.0f - dt)
    {
        const float x = (t - 1.0f) / dt + 1.0f;
        return x * x * x * oneThird;
    }
    return 0.0f;
}

float polyBlepPulse (float phase, float dt, float pulseWidth) noexcept
{
    const float phase2 = fraction (phase + 1.0f - pulseWidth);
    const float naive = phase < pulseWidth ? 2.0f - 2.0f * pulseWidth : -2.0f * pulseWidth;
    return polyBlep (phase, dt) - polyBlep (phase2, dt) + naive;
}

float polyBlampTriangle (float phase, float dt) noexcept
{
    const float t1 = fraction (phase + 0.25f);
    const float t2 = fraction (phase + 0.75f);
    const float p4 = 4.0f * phase;
    float naive = p4;
    if (p4 >= 3.0f)
        naive = p4 - 4.0f;
    else if (p4 > 1.0f)
        naive = 2.0f - p4;
    return (polyBlamp (t1, dt) - polyBlamp (t2, dt)) * 4.0f * dt + naive;
}
