#include "engine/voice/osc/OscKernels.h"

#include <cmath>

namespace
{
constexpr float oneThird = 0.33333334f;

inline float fraction (float x) noexcept
{
    return x - std::floor (x);
}
} // namespace

float polyBlep (float t, float dt) noexcept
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

float parabolicSine (float x) noexcept
{
    const float h = (1.2732395f - 0.4052847f * std::abs (x)) * x;
    return h + 0.225f * (std::abs (h) * h - h);
}

void renderSubWave (float* out, const float* phases, int numSamples, float dt, int wave) noexcept
{
    dt = std::isfinite (dt) ? (dt < 1.0e-7f ? 1.0e-7f : (dt > 0.5f ? 0.5f : dt)) : 1.0e-7f;
    if (wave == 0)
        for (int i = 0; i < numSamples; ++i)
            out[i] = polyBlampTriangle (phases[i], dt);
    else if (wave == 1)
        for (int i = 0; i < numSamples; ++i)
            out[i] = polyBlepPulse (phases[i], dt, 0.5f);
    else
        for (int i = 0; i < numSamples; ++i)
            out[i] = 0.0f;
}
