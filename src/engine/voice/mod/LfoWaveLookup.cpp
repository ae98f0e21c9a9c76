/*
 * Samples a function at evenly spaced phases and reads it back with linear interpolation.
 * initialise must run before the reads; it fills the points for single reads and the
 * point-and-step pairs for the block reader, both from the same data, so the two have to be
 * rebuilt together.
 */
#include "engine/voice/mod/LfoWaveLookup.h"

#include "dsp/kernels/PairTableLanes.h"
#include "engine/voice/osc/OscKernels.h"

#include <juce_core/juce_core.h>

void LfoWaveLookup::initialise (const std::function<float (float)>& wave) noexcept
{
    constexpr float lowest = 0.0f, highest = 1.0f;
    scaler = (float) (numPoints - 1) / (highest - lowest);
    offset = -lowest * scaler;

    for (int i = 0; i < numPoints; ++i)
        data[(size_t) i] = wave (juce::jlimit (lowest, highest,
                                               juce::jmap ((float) i, 0.0f, (float) (numPoints - 1), lowest, highest)));
    // Phase 1 lands on index 127 and reads point 128 as its neighbour; the copy keeps that read
    // inside the array with a step of 0.
    data[(size_t) numPoints] = data[(size_t) numPoints - 1];

    for (size_t i = 0; i < (size_t) numPoints; ++i)
    {
        pairs[2 * i] = data[i];
        pairs[2 * i + 1] = data[i + 1] - data[i];
    }
}

float LfoWaveLookup::processSample (float phase) const noexcept
{
    // A phase that is not a number reads as phase 0.
    const float index = scaler * (phase >= 0.0f ? juce::jmin (phase, 1.0f) : 0.0f) + offset;
    // Phase 0.5 gives index 63.5, halfway between points 63 and 64.
    const auto i = (size_t) index;
    const float f = index - (float) i;
    const float x0 = data[i];
    const float x1 = data[i + 1];
    return x0 + f * (x1 - x0);
}

void LfoWaveLookup::process (float* out, const float* phases, int numSamples, bool phasesInRange,
                             bool clipToUnit) const noexcept
{
    int i = 0;

    if (phasesInRange || allInRange (phases, numSamples, 0.0f, 1.0f))
        i = vxdsp::PairTableLanes::read ({ pairs.data(), scaler, offset, clipToUnit }, phases, out, numSamples);

    // Finishes the samples the lanes left over, or the whole block when a phase lies out of range,
    // since processSample clamps each phase itself.
    for (; i < numSamples; ++i)
        out[i] = clipToUnit ? juce::jmax (juce::jmin (processSample (phases[i]), 1.0f), -1.0f) : processSample (phases[i]);
}
