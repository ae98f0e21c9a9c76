#pragma once

#include <juce_core/juce_core.h>

// A fresh seed for an effect's random generator. Engines are built and
// prepared on the audio thread, so the seeds come from a process-wide counter
// instead of the system clock.
juce::int64 nextFxRandomSeed() noexcept;

// Starts the seed sequence from its first seed again, so that a render can be
// repeated bit for bit (reference renders).
void restartFxRandomSeeds() noexcept;
