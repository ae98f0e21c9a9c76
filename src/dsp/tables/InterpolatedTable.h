#pragma once

#include <juce_core/juce_core.h>

namespace vxdsp
{

// A float table of n points plus one guard entry (a copy of the first point),
// read over 0..1 with scaler = n - 1, with or without linear interpolation.
class InterpolatedTable
{
public:
    InterpolatedTable() = default;

    // n points of zero plus the guard, scaler n - 1.
    InterpolatedTable (int numPoints, bool shouldInterpolate);

    // Replaces the entries by a copy of points followed by the guard. Reuses
    // the storage, so it does not allocate once the table holds that many
    // entries.
    void assign (const juce::Array<float>& points);
    void assign (const float* points, int numPoints);

    float lookup (float position) const noexcept;

    int size() const noexcept { return entries.size(); }

    bool interpolate = false;
    juce::Array<float> entries;
    float scaler = 0.0f;
};
} // namespace vxdsp
