#pragma once

#include <juce_core/juce_core.h>

namespace vxdsp
{
// A fresh seed for an engine's random generator. Engines may be built, prepared
// or retriggered on the audio thread, so seeds come from a process-wide counter
// (an atomic step, no system call); the counter starts from a value drawn from
// the system's random source once, when the shared code is loaded, so every
// process plays sequences of its own.
juce::int64 nextRandomSeed() noexcept;

// The modulated delay's own sequence, started and restarted with the first:
// its engines are built in an order of their own and take no seeds from it.
juce::int64 nextModDelaySeed() noexcept;

// Starts both seed sequences from their fixed first seeds again, so that a render
// can be repeated bit for bit (reference renders).
void restartRandomSeeds() noexcept;
} // namespace vxdsp
