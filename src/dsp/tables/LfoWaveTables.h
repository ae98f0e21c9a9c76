#pragma once

#include <juce_dsp/juce_dsp.h>

namespace vxdsp
{

// The periodic waveforms of lookup-table LFOs: 128 points over 0..1 each,
// read with linear interpolation.
class LfoWaveTables
{
public:
    enum Shape
    {
        sine = 0,
        triangle = 1,
        saw = 2,
        readOutSine = 3,
        numShapes
    };

    LfoWaveTables();

    const juce::dsp::LookupTableTransform<float>& table (int shape) const noexcept
    {
        return tables[(size_t) juce::jlimit (0, numShapes - 1, shape)];
    }

    static float evaluate (int shape, float x) noexcept;

    // Maps the first numSamples of a phase block channel in place through a table.
    void apply (int shape, float* data, int numSamples) const noexcept;

private:
    juce::dsp::LookupTableTransform<float> tables[numShapes];
};
} // namespace vxdsp
