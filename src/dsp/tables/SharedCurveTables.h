#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

namespace vxdsp
{

// The process-wide bank of 19 parameter curves (levels, decibel fader,
// exponential ranges, sine, S-shapes). Hold it through
// juce::SharedResourcePointer<SharedCurveTables>: the first holder builds it,
// the last one destroys it. Immutable once built; lookups take no lock.
class SharedCurveTables
{
public:
    static constexpr int numCurves = 19;

    SharedCurveTables();

    const juce::dsp::LookupTableTransform<float>& curve (int index) const noexcept
    {
        return tables[(size_t) juce::jlimit (0, numCurves - 1, index)];
    }

    const juce::dsp::LookupTableTransform<float>& operator[] (int index) const noexcept { return curve (index); }

    // Clamped lookup of curve `index` at x.
    float lookup (int index, float x) const noexcept { return curve (index).processSample (x); }

    static float minInput (int index) noexcept;
    static int numPoints (int index) noexcept;

    // The exact formula behind each curve (what the tables sample).
    static float evaluate (int index, float x) noexcept;

    // Curve 6: the decibel fader (0 at 0, exactly 1 at 0.5, +12 dB at 1).
    static float decibelFader (float x) noexcept;

private:
    std::array<juce::dsp::LookupTableTransform<float>, numCurves> tables;

    JUCE_DECLARE_NON_COPYABLE (SharedCurveTables)
};
} // namespace vxdsp
