#pragma once

namespace vxdsp
{
// Phases of a ramp with one step inc in [0, 1) from a phase in [0, 1) (either
// zero): each phase is the previous one plus inc, less one from 1 on, with
// the rounding of that serial sum (a start of -0 counts as +0). Where the
// phase stays within one power-of-two range every step adds the same rounded
// amount, so most phases come four or eight at a time. phase is advanced.
void fillSteadyPhaseRamp (float* phaseOut, float inc, float& phase, int numSamples) noexcept;

// The phase fillSteadyPhaseRamp leaves, with nothing written.
void advanceSteadyPhaseRamp (float inc, float& phase, int numSamples) noexcept;
} // namespace vxdsp
