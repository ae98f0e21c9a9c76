#pragma once

namespace vxdsp
{

// Block kernels of the wavetable oscillators. Each computes per sample exactly
// what its scalar form computes, in SIMD lanes where the processor has them.
class WavetableLanes
{
public:
    static constexpr int phaseLanes = 4;

    // Replaces each phase (0..1) by the linear interpolation of table at
    // size x phase (index clamped to size - 1; table holds size + 1 samples).
    static void readLinear (const float* table, int size, float* samples, int count) noexcept;
    // The same at a given width (4 or 8; 8 only where the processor has it).
    static void readLinearAtWidth (int width, const float* table, int size, float* samples, int count) noexcept;

    // Runs four phase accumulators side by side. data[k] holds count
    // increments of accumulator k, which are scaled (non-finite products
    // taken as 0), and receives its phases; phases[k] is the start phase and
    // receives the last. A step is wrapPhaseStep where the phase and
    // increment allow it, else wrapPhase (phase + increment).
    static void stepPhases (float* const* data, float* phases, float scale, int count) noexcept;
};

void wavetableReadLinearSse2 (const float* table, int size, float* samples, int count) noexcept;
void wavetableReadLinearAvx2 (const float* table, int size, float* samples, int count) noexcept;
} // namespace vxdsp
