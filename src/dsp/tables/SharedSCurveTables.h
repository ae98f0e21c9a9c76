#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

namespace vxdsp
{

// The process-wide bank of modulation-depth curves: five float S-curves over
// 0..1 and a double-precision copy of the first (used to show depths as
// percentages). Hold it through juce::SharedResourcePointer.
class SharedSCurveTables
{
public:
    static constexpr int numFloatCurves = 5;
    static constexpr int numPoints = 128;

    SharedSCurveTables();

    const juce::dsp::LookupTableTransform<float>& curve (int index) const noexcept
    {
        return tables[(size_t) juce::jlimit (0, numFloatCurves - 1, index)];
    }

    const juce::dsp::LookupTableTransform<float>& operator[] (int index) const noexcept { return curve (index); }

    // Curve 5: 3x^2.3 - 2x^3.3 from float powers, combined in double.
    const juce::dsp::LookupTableTransform<double>& doubleCurve() const noexcept { return doubleTable; }

    // The exact formula behind float curve `index`.
    static float evaluate (int index, float x) noexcept;
    static double evaluateDouble (double x) noexcept;

private:
    std::array<juce::dsp::LookupTableTransform<float>, numFloatCurves> tables;
    juce::dsp::LookupTableTransform<double> doubleTable;

    JUCE_DECLARE_NON_COPYABLE (SharedSCurveTables)
};
} // namespace vxdsp
