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

    // stepPhases, then each accumulator's phases replaced by readLinear of
    // tables[k] at sizes[k] (a null table or a size below 1 reads zeros).
    static void stepAndRead (float* const* data, float* phases, float scale, const float* const* tables,
                             const int* sizes, int count) noexcept;
    // The same at a given width (4 or 8; 8 only where the processor has it).
    static void stepAndReadAtWidth (int width, float* const* data, float* phases, float scale,
                                    const float* const* tables, const int* sizes, int count) noexcept;
};

void wavetableReadLinearSse2 (const float* table, int size, float* samples, int count) noexcept;
void wavetableReadLinearAvx2 (const float* table, int size, float* samples, int count) noexcept;
// stepAndRead's lanes from sample start on, four samples at a time, while
// every increment (scaled) is below 1 in magnitude; the phases must be in
// [+0, 1). Table k is base + offsets[k]. Returns where it stopped.
int wavetableStepReadAvx2 (float* const* data, float* phases, float scale, const float* base, const int* offsets,
                           const int* sizes, int start, int count) noexcept;
} // namespace vxdsp
