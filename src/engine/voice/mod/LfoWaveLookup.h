#pragma once

#include <array>
#include <functional>

// A wave of the LFO sampled over phases 0..1 and read with linear
// interpolation, a block of phases at a time. Its points, clamp and
// interpolation are those of juce::dsp::LookupTableTransform<float> over the
// same range, so that the two give the same values to the bit.
class LfoWaveLookup
{
public:
    static constexpr int numPoints = 128;

    void initialise (const std::function<float (float)>& wave) noexcept;

    float processSample (float phase) const noexcept;

    // out[i] = processSample (phases[i]); four at a time when every phase is
    // in [0, 1) (checked unless the caller knows it). With clipToUnit, each
    // value is then clipped to -1..1 as FloatVectorOperations::clip does.
    void process (float* out, const float* phases, int numSamples, bool phasesInRange = false,
                  bool clipToUnit = false) const noexcept;

private:
    std::array<float, numPoints + 1> data {};   // the last point repeated as a guard
    // Each point with the step to the next, read as one 64-bit pair.
    alignas (16) std::array<float, 2 * numPoints> pairs {};
    float scaler = (float) (numPoints - 1);
    float offset = -0.0f;
};
