#pragma once

#include <juce_dsp/juce_dsp.h>

// G(x + c/2) - G(x - c/2) with G(v) = v^2 below |v| 0.5, |v| - 0.25 above: a
// ring product 2 c x for small values that saturates smoothly.
float softRing (float c, float x) noexcept;

// x folded into [low, high) by whole widths; the bounds are swapped when
// reversed, and an empty range gives low.
float wrapToRange (float x, float low, float high) noexcept;

// Per-sample waveform state of one "Mod OSC" oscillator: plain, ring, FM,
// feedback-FM and sync kernels for saw, pulse and triangle. Saw and 0/1-pulse
// kernels correct their steps with a two-sample polyBLEP one sample late; an
// edge control e blends the band-limited wave with a sine of the same phase.
class ModOscKernel
{
public:
    ModOscKernel();

    // Sample rate of the sync-ratio smoother, which then runs at 20 Hz.
    void prepare (double sampleRate) noexcept;

    void reset (float startPhase, float pulseWidth) noexcept;

    // p own phase, dt own increment, e edge, w pulse width (0.1..0.9).
    float plainSaw (float p, float dt, float e) noexcept;
    float plainPulse (float p, float dt, float e, float w) noexcept;
    float plainTriangle (float p, float dt, float e) noexcept;

    // The plain kernels over a block, equal to them sample for sample: edges
    // holds one edge per sample, or is null and every sample uses edge.
    void plainSawBlock (float* out, const float* phases, const float* increments, const float* edges, float edge,
                        int n) noexcept;
    void plainPulseBlock (float* out, const float* phases, const float* increments, const float* edges, float edge,
                          const float* widths, int n) noexcept;
    void plainTriangleBlock (float* out, const float* phases, const float* increments, const float* edges,
                             float edge, int n) noexcept;

    // rho: increment of the ring carrier.
    float ringSaw (float p, float dt, float rho, float e) noexcept;
    float ringPulse (float p, float dt, float rho, float e, float w) noexcept;
    float ringTriangle (float p, float dt, float rho, float e) noexcept;

    // FM by osc 1's sine (phase1) or by osc 1's output m1, depth D.
    float fmSineSaw (float dt, float phase1, float dt1, float depth, float e) noexcept;
    float fmSinePulse (float dt, float phase1, float dt1, float depth, float e, float w) noexcept;
    float fmSineTriangle (float dt, float phase1, float dt1, float depth, float e) noexcept;
    float fmWaveSaw (float dt, float m1, float dt1, float depth, float e) noexcept;
    float fmWavePulse (float dt, float m1, float dt1, float depth, float e, float w) noexcept;
    float fmWaveTriangle (float dt, float m1, float dt1, float depth, float e) noexcept;

    // FM by a sine at osc 1's pitch with feedback F into its own phase.
    float fbFmSaw (float dt, float dt1, float feedback, float depth, float e) noexcept;
    float fbFmPulse (float dt, float dt1, float feedback, float depth, float e, float w) noexcept;
    float fbFmTriangle (float dt, float dt1, float feedback, float depth, float e) noexcept;

    // Hard sync: slave phase S (the engine's) restarts at osc 1's wraps.
    float hardSyncSaw (float& slave, float dt, float phase1, float dt1, float e) noexcept;
    float hardSyncPulse (float& slave, float dt, float phase1, float dt1, float e, float w) noexcept;
    float hardSyncTriangle (float& slave, float dt, float phase1, float dt1, float e) noexcept;

    // Pitch sync: the kernel's phase runs at dt x ratio and restarts at the
    // wraps of the oscillator's own phase p.
    float pitchSyncSaw (float p, float dt, float ratio, float e) noexcept;
    float pitchSyncPulse (float p, float dt, float ratio, float e, float w) noexcept;
    float pitchSyncTriangle (float p, float dt, float ratio, float e) noexcept;

    // The interaction kernels over a block, equal to them sample for sample.
    // Per family, a, b, c and d are: hardSync dt, phase1, dt1 (slave is S);
    // pitchSync p, dt, ratio; ring p, dt, rho; fmSine dt, phase1, dt1, depth;
    // fmWave dt, m1 (made finite), dt1, depth; fbFm dt, dt1, feedback, depth.
    // wave 0 saw, 1 pulse (widths), else triangle; edges as for the plain blocks.
    enum class Family { hardSync, pitchSync, ring, fmSine, fmWave, fbFm };
    void renderFamilyBlock (Family family, int wave, float* out, const float* a, const float* b, const float* c,
                            const float* d, const float* widths, float& slave, const float* edges, float edge,
                            int n) noexcept;

    float getPhase() const noexcept { return phase; }

private:
    struct RatioSmoother
    {
        float sampleRate = 1000.0f;
        float samplePeriod = 0.001f;
        float state = 0.0f;
        float coefficient = 0.0f;
        float cutoff = 10.0f;

        void setup (float rate, float hz) noexcept;
        float process (float x) noexcept;
    };

    // Which wave of a family; the shared loops dispatch on it.
    enum class Wave { saw, pulse, triangle };

    float plain (Wave wave, float p, float dt, float e, float w) noexcept;
    float ring (Wave wave, float p, float dt, float rho, float e, float w) noexcept;
    float fm (Wave wave, float dt, float modulator, float dt1, float depth, float e, float w) noexcept;
    float fbFm (Wave wave, float dt, float dt1, float feedback, float depth, float e, float w) noexcept;
    float syncSaw (float& slave, float sigma, float master, float masterIncrement, float ratioInput, float e,
                   bool smooth) noexcept;
    float syncPulse (float& slave, float sigma, float master, float masterIncrement, float ratioInput, float e,
                     float w) noexcept;
    float syncTriangle (float& slave, float sigma, float master, float masterIncrement, float ratioInput,
                        float e) noexcept;
    float syncedSine (float master, float ratioInput, float e) noexcept;

    float delayedValue = 0.0f;
    float lastPulseWidth = 0.5f;
    int pulseState = 0;
    float previousOutput = 0.0f;
    float phase = 0.0f;
    float modulatorPhase = 0.0f;
    RatioSmoother ratioSmoother;
    const juce::dsp::LookupTableTransform<float>& sqrtTable;
    const juce::dsp::LookupTableTransform<float>& sineTable;
};
