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

    // out[i] = processSample (phases[i]); four at a time while every phase is in [0, 1).
    void process (float* out, const float* phases, int numSamples) const noexcept;

private:
    std::array<float, numPoints + 1> data {};   // the last point repeated as a guard
    float scaler = (float) (numPoints - 1);
    float offset = -0.0f;
};
