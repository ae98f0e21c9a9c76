#pragma once

#include <cstdint>

// Saw-to-pulse morphing generator with polyBLEP-corrected edges; its output
// lags the phase by one sample. The synced variant restarts the slave phase at
// every wrap of a master phase.
struct SawPulseMorph
{
    float next = 0.0f;
    float pulseNext = 0.0f;
    float previousPulseWidth = 0.5f;
    int32_t pulseHigh = 0;
    float current = 0.0f;
    float pulseCurrent = 0.0f;
    float syncFraction = 0.0f;
    bool synced = false;
    bool pulseResync = false;

    void reset (float phase, float pulseWidth) noexcept;

    // phase: this sample's phase (already advanced), increment: its step.
    float renderSample (float phase, float increment, float morph, float pulseWidth) noexcept;

    // renderSample over a block, per-sample morphs and widths.
    void renderBlock (float* out, const float* phases, const float* increments, const float* morphs,
                      const float* widths, int numSamples) noexcept;

    // renderSample over a block with one morph and one width; the stretches
    // between edges run four samples at a time with the same result.
    void renderSteadyBlock (float* out, const float* phases, const float* increments, float morph,
                            float pulseWidth, int numSamples) noexcept;

    // phase is the slave's own phase, advanced by the call.
    float renderSyncedSample (float& phase, float increment, float masterPhase, float masterIncrement,
                              float morph, float pulseWidth) noexcept;
};
