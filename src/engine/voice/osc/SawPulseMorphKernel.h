#pragma once

// The free-running saw/pulse morph's per-sample step on its state, shared by
// the files that render it for one instruction set (internal linkage), and
// the eight-lane steady form.

#include <cstdint>

// The generator's state between samples (SawPulseMorph's free-running part).
struct SawPulseMorphState
{
    float next;
    float previousPulseWidth;
    int32_t pulseHigh;
    float current;
};

// renderSteadyBlock's samples from start on, eight at a time between edges
// (an edge and what precedes it in its group sample by sample), while whole
// groups of eight remain; only where the processor has AVX2. Returns where it
// stopped.
int renderSawPulseSteadyAvx2 (SawPulseMorphState& s, float* out, const float* phases, const float* increments,
                              float morph, float pulseWidth, int start, int numSamples) noexcept;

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

// One sample of the free-running generator.
inline float morphStep (SawPulseMorphState& s, float phase, float increment, float morph, float pulseWidth) noexcept
{
    s.current = s.next;
    s.next = 0.0f;
    float acc = 0.0f;

    for (int pass = 0; pass < 2; ++pass)
    {
        if (s.pulseHigh == 0)
        {
            if (phase < pulseWidth)
                break;
            const float d = edgeFraction (phase - pulseWidth, s.previousPulseWidth - pulseWidth + increment);
            s.current += morph * d * d * 0.5f;
            acc -= morph * (1.0f - d) * (1.0f - d) * 0.5f;
            s.pulseHigh = 1;
        }
        else
        {
            if (phase > increment)
                break;
            const float d = edgeFraction (phase, increment);
            s.current -= d * d * 0.5f;
            acc += (1.0f - d) * (1.0f - d) * 0.5f;
            s.pulseHigh = 0;
        }
    }

    s.next = (float) s.pulseHigh * morph + (1.0f - morph) * phase + acc;
    s.previousPulseWidth = pulseWidth;
    return 2.0f * s.current - 1.0f;
}
} // namespace
