#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

namespace vxdsp
{

// Process-wide bank of three 256-point tables over 0..1 for the rack effects:
// 0 exp20Curve, 1 square root, 2 tan (radians). Hold it through
// juce::SharedResourcePointer.
class SharedTanSqrtTables
{
public:
    static constexpr int numTables = 3;
    static constexpr int numPoints = 256;

    enum Index
    {
        exp20 = 0,
        squareRoot = 1,
        tangent = 2
    };

    SharedTanSqrtTables();

    const juce::dsp::LookupTableTransform<float>& table (int index) const noexcept
    {
        return tables[(size_t) juce::jlimit (0, numTables - 1, index)];
    }

    const juce::dsp::LookupTableTransform<float>& operator[] (int index) const noexcept { return table (index); }

    float lookup (int index, float x) const noexcept { return table (index).processSample (x); }

    static float evaluate (int index, float x) noexcept;

private:
    std::array<juce::dsp::LookupTableTransform<float>, numTables> tables;

    JUCE_DECLARE_NON_COPYABLE (SharedTanSqrtTables)
};
} // namespace vxdsp
