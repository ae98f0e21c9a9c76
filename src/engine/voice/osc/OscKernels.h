#pragma once

// Band-limited waveform kernels shared by the oscillator engines. phase is in
// 0..1, dt is the phase increment per sample (0 < dt <= 0.5).

// Two-sample polynomial correction of a step (BLEP residual).
float polyBlep (float t, float dt) noexcept;

// Two-sample polynomial correction of a slope change (BLAMP residual).
float polyBlamp (float t, float dt) noexcept;

// Pulse that is high while phase < pulseWidth, mean removed, both edges
// corrected by polyBLEP.
float polyBlepPulse (float phase, float dt, float pulseWidth) noexcept;

// Triangle, 0 at phase 0, +1 at 0.25, -1 at 0.75, corners corrected by BLAMP.
float polyBlampTriangle (float phase, float dt) noexcept;

// Whether lowest <= v < below for every value (false for a NaN).
bool allInRange (const float* values, int numSamples, float lowest, float below) noexcept;

// polyBlampTriangle over a block of phases, equal to it sample for sample,
// in AVX2 registers where the processor has them.
void renderTriangleBlock (float* out, const float* phases, int numSamples, float dt) noexcept;

// The eight-lane form of renderTriangleBlock, only where the processor has
// AVX2: takes whole groups of eight and returns the samples done.
int renderTriangleAvx2 (float* out, const float* phases, int numSamples, float dt) noexcept;

// The saw 2 t - 1 - polyBlep (t, dt) with t = fraction (phase + 0.5) over a
// block of phases, equal to it sample for sample.
void renderSawBlock (float* out, const float* phases, int numSamples, float dt) noexcept;

// Parabolic sine approximation for x in [-pi, pi].
float parabolicSine (float x) noexcept;

// The sub oscillator's waves over a block of phases: wave 0 the triangle,
// 1 the square (pulse width 0.5), anything else silence.
void renderSubWave (float* out, const float* phases, int numSamples, float dt, int wave) noexcept;

// right = left x gainRight x scale, then left = left x gainLeft x scale, per
// sample and in that order of operations.
void applyStereoGains (float* left, float* right, const float* gainLeft, const float* gainRight, float scale,
                       int numSamples) noexcept;

// applyStereoGains with one left and one right gain for the block.
void applyStereoGains (float* left, float* right, float gainLeft, float gainRight, float scale,
                       int numSamples) noexcept;

// The same, each sample then times envelope[i] (in one pass).
void applyStereoGains (float* left, float* right, float gainLeft, float gainRight, float scale,
                       const float* envelope, int numSamples) noexcept;

// The eight-lane form of the block-gain passes, only where the processor has
// AVX2 (envelope null: none): takes whole groups of eight and returns the
// samples done.
int applyStereoGainsAvx2 (float* left, float* right, float gainLeft, float gainRight, float scale,
                          const float* envelope, int numSamples) noexcept;
