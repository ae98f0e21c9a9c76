#pragma once

namespace vxdsp
{
class SaturationTable;

// Runs many ladder channels side by side, one per SIMD lane (4 with SSE2, 8
// with AVX2): the driven, saturated input stage, the saturated resonance
// feedback, the DC blocker and the four one-pole stages with their output
// mix. Every lane computes exactly what the one-channel ladder computes, in
// the same order of operations.
class LadderLanes
{
public:
    static constexpr int stateSize = 7; // s0..s4, DC blocker's previous input and output

    struct Lane
    {
        float* samples = nullptr; // filtered in place
        float* state = nullptr;   // stateSize values, read and written back
        float drive = 1.0f, gain = 1.0f, drive2 = 1.0f, gain2 = 1.0f;
        float feedback = 0.0f, compensation = 0.0f, dcPole = 1.0f;
        float a1 = 0.0f, b0 = 0.0f, b1 = 0.0f;
        float mix[5] {};
    };

    struct Table
    {
        const float* points = nullptr;
        // Each point and the step to the next, side by side (SaturationTable::getPointSteps).
        const float* pointSteps = nullptr;
        float scaler = 0.0f, offset = 0.0f, minimum = 0.0f, maximum = 0.0f;
    };

    static Table viewOf (const SaturationTable& table) noexcept;

    // Filters numSamples samples of every lane, at the width SimdDispatch picks.
    static void process (const Lane* lanes, int numLanes, int numSamples,
                         const SaturationTable& inputSaturation, const SaturationTable& feedbackSaturation) noexcept;

    // The same at a given width (4 or 8; 8 only where the processor has it).
    static void processAtWidth (int width, const Lane* lanes, int numLanes, int numSamples,
                                const SaturationTable& inputSaturation, const SaturationTable& feedbackSaturation) noexcept;
};

// The kernels of both widths, over lanes of one table pair.
void ladderLanesSse2 (const LadderLanes::Lane* lanes, int numLanes, int numSamples,
                      const LadderLanes::Table& input, const LadderLanes::Table& feedback) noexcept;
void ladderLanesAvx2 (const LadderLanes::Lane* lanes, int numLanes, int numSamples,
                      const LadderLanes::Table& input, const LadderLanes::Table& feedback) noexcept;
} // namespace vxdsp
