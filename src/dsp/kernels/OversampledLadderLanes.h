#pragma once

#include "dsp/kernels/HalfBandLanes.h"
#include "dsp/kernels/LadderLanes.h"

namespace vxdsp
{
// Many ladder channels run twice over-sampled in one pass, one per SIMD lane
// (4 with SSE2, 8 with AVX2): chunk by chunk, the lanes are transposed in
// once, up-sampled by the half-band IIR, filtered by the ladder and brought
// down again in a small lane-interleaved buffer, and transposed out. Every lane
// computes exactly what HalfBandLanes::up, LadderLanes and HalfBandLanes::down
// compute one after the other, whichever width runs it, so that with AVX2 a
// last group of at most four lanes runs four wide. The lanes' states and
// ladder coefficients live side by side in a Bank.
class OversampledLadderLanes
{
public:
    // Lanes of one pass start at a multiple of laneAlignment; a pass may
    // touch the bank's columns up to the next multiple after its last lane
    // (a pass of one lane only that lane's).
    static constexpr int laneAlignment = 8;
    static constexpr int maxLanes = 144;

    enum Coefficient
    {
        drive, gain, drive2, gain2, feedback, compensation, dcPole, a1, b0, b1,
        mix0, mix1, mix2, mix3, mix4,
        numCoefficients
    };

    // Value k of lane l at [k][l].
    struct Bank
    {
        alignas (32) float coefficients[numCoefficients][maxLanes];
        alignas (32) float ladder[LadderLanes::stateSize][maxLanes];
        alignas (32) float up[HalfBandLanes::maxStages][maxLanes];
        // The down-sampler's sections, then the delayed path's last output.
        alignas (32) float down[HalfBandLanes::maxStages + 1][maxLanes];

        // Copies a ladder lane's coefficients (samples and state are not used).
        void setCoefficients (int lane, const LadderLanes::Lane& values) noexcept;
        // Zeroes every value of lanes [first, last).
        void clearLanes (int first, int last) noexcept;
    };

    struct Pass
    {
        const HalfBandLanes::Coefficients* up = nullptr;
        const HalfBandLanes::Coefficients* down = nullptr;
        Bank* bank = nullptr;
        // Base-rate audio of every lane of the bank; output may be input.
        const float* const* inputs = nullptr;
        float* const* outputs = nullptr;
        int firstLane = 0, numLanes = 0;
        // False: up and down only, the ladder columns are not touched.
        bool filter = true;
        // When not -1: lanes from this one on (as many as the pass has, each
        // reading and writing its lane's audio) take each output sample up
        // and down again without a ladder in the same loop, as a pass with
        // filter false over them after this one gives.
        int chainedFirstLane = -1;
    };

    // Runs numSamples base-rate samples from `start` of every lane of the pass.
    static void process (const Pass& pass, int start, int numSamples,
                         const SaturationTable& inputSaturation, const SaturationTable& feedbackSaturation) noexcept;
    static void processAtWidth (int width, const Pass& pass, int start, int numSamples,
                                const SaturationTable& inputSaturation, const SaturationTable& feedbackSaturation) noexcept;
};

void oversampledLadderSse2 (const OversampledLadderLanes::Pass&, int start, int numSamples,
                            const LadderLanes::Table& input, const LadderLanes::Table& feedback) noexcept;
void oversampledLadderAvx2 (const OversampledLadderLanes::Pass&, int start, int numSamples,
                            const LadderLanes::Table& input, const LadderLanes::Table& feedback) noexcept;
} // namespace vxdsp
