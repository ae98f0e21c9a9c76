#pragma once

#include "dsp/kernels/ZeroedMemory.h"

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

class SharedCurveTables;

// Helpers that the rack delays and the reverb share.
namespace FxDelayHelpers
{
using LinearRamp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

// Tempo-synced note length in seconds: position 0..1 picks the 1/128 note up
// to the whole note; variant 1 triplet, 2 dotted, anything else straight.
// An index outside the eight note values gives 0.
float delaySyncTime (int variant, float position, float reciprocalTempo) noexcept;

// Wet target sqrt (x) (x^1.12 with the alternative law), dry target sqrt (1 - x).
void setMixGainsFromCurve (const SharedCurveTables& curves, float x, bool alternativeLaw,
                           LinearRamp& wetGain, LinearRamp& dryGain) noexcept;

// low x (high / low)^x through a Pade exp.
float logInterpolate (float x, float low, float high) noexcept;

// A two-channel line of n + 1 zeroed samples in storage (freeing what it
// held), with per-channel pointers to its first, last and second-last sample.
void allocDelayScratch (juce::dsp::AudioBlock<float>& block, ZeroedMemory& storage,
                        float* (&first)[2], float* (&last)[2], float* (&secondLast)[2], int n);

// Line length in samples: seconds x rate rounded to the nearest integer, at least 4.
int delayLineLength (double seconds, double sampleRate) noexcept;
} // namespace FxDelayHelpers
} // namespace vxdsp
