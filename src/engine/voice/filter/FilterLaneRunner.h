#pragma once

#include "dsp/kernels/HalfBandLanes.h"
#include "dsp/kernels/OversampledLadderLanes.h"

#include <array>
#include <memory>

class Torvin_Synth_FilterEngine;

// Runs many filter slots side by side in SIMD lanes, one lane per channel:
// the slots' staged blocks (Torvin_Synth_FilterEngine::beginBlock done,
// endBlock not yet) are collected; their cutoffs are up-sampled together,
// then sub-block by sub-block each slot sets its coefficients and all lanes
// go up, through the ladder and down again in one pass. Slots without a
// ladder are only up- and down-sampled, in one pass over the block.
class FilterLaneRunner
{
public:
    static constexpr int maxSlots = 64;

    FilterLaneRunner();

    void clear() noexcept { numSlots = 0; }
    // False when the runner is full; the caller then runs the slot's core alone.
    bool add (Torvin_Synth_FilterEngine& slot) noexcept;
    bool isEmpty() const noexcept { return numSlots == 0; }
    int getNumSlots() const noexcept { return numSlots; }

    // Runs every collected slot from up-sampling to down-sampling.
    void run() noexcept;

private:
    using Bank = vxdsp::OversampledLadderLanes::Bank;
    static_assert (2 * maxSlots + vxdsp::OversampledLadderLanes::laneAlignment <= vxdsp::OversampledLadderLanes::maxLanes);

    std::array<Torvin_Synth_FilterEngine*, maxSlots> slots {};
    std::array<int, maxSlots> firstLanes {};
    std::array<vxdsp::HalfBandLanes::Lane, maxSlots> cutoffLanes {};
    std::array<const float*, vxdsp::OversampledLadderLanes::maxLanes> inputs {};
    std::array<float*, vxdsp::OversampledLadderLanes::maxLanes> outputs {};
    std::unique_ptr<Bank> bank;
    int numSlots = 0;
};
