#pragma once

#include <juce_core/juce_core.h>

namespace vxdsp
{
// A fresh seed for an engine's random generator. Engines may be built, prepared
// or retriggered on the audio thread, so seeds come from a process-wide counter
// instead of the system clock.
juce::int64 nextRandomSeed() noexcept;

// Starts the seed sequence from its first seed again, so that a render can be
// repeated bit for bit (reference renders).
void restartRandomSeeds() noexcept;
} // namespace vxdsp
