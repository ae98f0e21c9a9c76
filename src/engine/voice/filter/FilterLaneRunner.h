#pragma once

#include "dsp/kernels/HalfBandLanes.h"
#include "dsp/kernels/LadderLanes.h"

#include <array>

class Torvin_Synth_FilterEngine;

// Runs many filter slots side by side in SIMD lanes, one lane per channel:
// the slots' staged blocks (Torvin_Synth_FilterEngine::beginBlock done,
// endBlock not yet) are collected; their audio and cutoffs are up-sampled
// together, then each sub-block's coefficients are set slot by slot and all
// ladder lanes filter that sub-block, then the audio is down-sampled together.
class FilterLaneRunner
{
public:
    static constexpr int maxSlots = 64;

    void clear() noexcept { numSlots = 0; }
    // False when the runner is full; the caller then runs the slot's core alone.
    bool add (Torvin_Synth_FilterEngine& slot) noexcept;
    bool isEmpty() const noexcept { return numSlots == 0; }
    int getNumSlots() const noexcept { return numSlots; }

    // Runs every collected slot from up-sampling to down-sampling.
    void run() noexcept;

private:
    std::array<Torvin_Synth_FilterEngine*, maxSlots> slots {};
    std::array<vxdsp::LadderLanes::Lane, 2 * maxSlots> lanes {};
    std::array<vxdsp::HalfBandLanes::Lane, 3 * maxSlots> halfBandLanes {};
    int numSlots = 0;
};
