#include "engine/voice/osc/SawPulseMorph.h"

#include <cmath>

namespace
{
// Fraction of a sample at which an edge lies; kept in 0..1 so a degenerate
// denominator (zero increment, a jumping threshold) cannot blow up.
inline float edgeFraction (float numerator, float denominator) noexcept
{
    if (! (denominator > 1.0e-12f))
        return 0.0f;
    const float d = numerator / denominator;
    return d >= 0.0f ? (d <= 1.0f ? d : 1.0f) : 0.0f;
}
} // namespace

void SawPulseMorph::reset (float phase, float pulseWidth) noexcept
{
    next = pulseNext = phase;
    current = pulseCurrent = 0.0f;
    pulseHigh = phase >= 0.5f ? 1 : 0;
    previousPulseWidth = pulseWidth;
    syncFraction = 0.0f;
    synced = pulseResync = false;
}

float SawPulseMorph::renderSample (float phase, float increment, float morph, float pulseWidth) noexcept
{
    current = next;
    next = 0.0f;
    float acc = 0.0f;

    for (int pass = 0; pass < 2; ++pass)
    {
        if (pulseHigh == 0)
        {
            if (phase < pulseWidth)
                break;
            const float d = edgeFraction (phase - pulseWidth, previousPulseWidth - pulseWidth + increment);
            current += morph * d * d * 0.5f;
            acc -= morph * (1.0f - d) * (1.0f - d) * 0.5f;
            pulseHigh = 1;
        }
        else
        {
            if (phase > increment)
                break;
            const float d = edgeFraction (phase, increment);
            current -= d * d * 0.5f;
            acc += (1.0f - d) * (1.0f - d) * 0.5f;
            pulseHigh = 0;
        }
    }

    next = (float) pulseHigh * morph + (1.0f - morph) * phase + acc;
    previousPulseWidth = pulseWidth;
    return 2.0f * current - 1.0f;
}

float SawPulseMorph::renderSyncedSample (float& phase, float increment, float masterPhase, float masterIncrement,
                                         float morph, float pulseWidth) noexcept
{
    current = next;
    pulseCurrent = pulseNext;
    next = pulseNext = 0.0f;
    synced = pulseResync = false;

    if (masterIncrement > masterPhase)
    {
        syncFraction = edgeFraction (masterPhase, masterIncrement);
        float r = phase + (1.0f - syncFraction) * increment;
        if (r >= 1.0f)
            r -= 1.0f;
        synced = true;
        const float before = syncFraction * syncFraction * 0.5f;
        const float after = (1.0f - syncFraction) * (1.0f - syncFraction) * 0.5f;
        current -= before * r;
        next += after * r;
        if (r >= pulseWidth)
        {
            pulseCurrent -= before;
            pulseNext += after;
        }
        pulseResync = (phase > r) || (pulseHigh == 0 && r >= pulseWidth);
    }

    phase += increment;
    phase -= std::floor (phase);

    if (increment > phase)
    {
        const float d = edgeFraction (phase, increment);
        pulseHigh = 0;
        current -= d * d * 0.5f;
        next += (1.0f - d) * (1.0f - d) * 0.5f;
    }

    if (! (synced && ! pulseResync) && pulseHigh == 0 && phase >= pulseWidth)
    {
        const float d = edgeFraction (phase - pulseWidth, previousPulseWidth - pulseWidth + increment);
        pulseHigh = 1;
        pulseCurrent += d * d * 0.5f;
        pulseNext -= (1.0f - d) * (1.0f - d) * 0.5f;
    }

    if (synced)
    {
        phase = increment * syncFraction;
        pulseHigh = 0;
    }

    next += phase;
    pulseNext += phase >= pulseWidth ? 1.0f : 0.0f;
    previousPulseWidth = pulseWidth;

    return (1.0f - morph) * (2.0f * current - 1.0f) + morph * (2.0f * pulseCurrent - 1.0f);
}
