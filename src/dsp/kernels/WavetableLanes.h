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

    // A half-band down filter per accumulator: the two all-passes of each
    // path (direct path first), their states and the delayed path's last
    // output, as one stage of the framework's polyphase IIR runs them.
    struct DownFilters
    {
        float alpha[phaseLanes][4] {};
        float state[phaseLanes][4] {};
        float delay[phaseLanes] {};
    };

    // stepAndRead at the wide width with each accumulator's samples filtered
    // down as they are read: count / 2 samples into outs[k] (count even),
    // filters[k] stepped on. data then holds the samples only where the
    // lanes did not take them. False, with nothing done, where the wide
    // lanes are not in use or cannot reach the tables. With steadyIncrements
    // each accumulator's increments all equal its first, the only one read:
    // the rest of data need not hold them.
    static bool stepReadAndDown (float* const* data, float* phases, float scale, const float* const* tables,
                                 const int* sizes, DownFilters& filters, float* const* outs, int count,
                                 bool steadyIncrements = false) noexcept;
};

void wavetableReadLinearSse2 (const float* table, int size, float* samples, int count) noexcept;
void wavetableReadLinearAvx2 (const float* table, int size, float* samples, int count) noexcept;
// stepAndRead's lanes from sample start on, four samples at a time, while
// every increment (scaled) is below 1 in magnitude; the phases must be in
// [+0, 1). Table k is base + offsets[k]. Returns where it stopped.
int wavetableStepReadAvx2 (float* const* data, float* phases, float scale, const float* base, const int* offsets,
                           const int* sizes, int start, int count) noexcept;
// The same, the samples read then filtered down by stepReadAndDown's filters
// into outs (output i from samples 2i and 2i + 1) instead of stored; steady
// as stepReadAndDown's steadyIncrements.
int wavetableStepReadDownAvx2 (float* const* data, float* phases, float scale, const float* base, const int* offsets,
                               const int* sizes, WavetableLanes::DownFilters& filters, float* const* outs, int start,
                               int count, bool steady) noexcept;
} // namespace vxdsp
