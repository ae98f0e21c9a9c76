#pragma once

#include "dsp/kernels/LadderLanes.h"

#include <array>

class Torvin_Synth_FilterEngine;

// Runs the ladder cores of many filter slots side by side in SIMD lanes, one
// lane per channel: the slots' staged blocks (Torvin_Synth_FilterEngine::
// beginBlock done, endBlock not yet) are collected, then each sub-block's
// coefficients are set slot by slot and all lanes filter that sub-block.
class FilterLaneRunner
{
public:
    static constexpr int maxSlots = 64;

    void clear() noexcept { numSlots = 0; }
    // False when the runner is full; the caller then runs the slot's core alone.
    bool add (Torvin_Synth_FilterEngine& slot) noexcept;
    bool isEmpty() const noexcept { return numSlots == 0; }
    int getNumSlots() const noexcept { return numSlots; }

    // Runs every collected slot's core over its whole up-sampled block.
    void run() noexcept;

private:
    std::array<Torvin_Synth_FilterEngine*, maxSlots> slots {};
    std::array<vxdsp::LadderLanes::Lane, 2 * maxSlots> lanes {};
    int numSlots = 0;
};
