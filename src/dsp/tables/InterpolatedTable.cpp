/*
 * Stores points followed by a guard entry and reads them by scaled position. The constructor sets
 * the scaler; assign replaces the entries and leaves it unchanged.
 */
#include "dsp/tables/InterpolatedTable.h"

#include <cmath>

namespace vxdsp
{

InterpolatedTable::InterpolatedTable (int numPoints, bool shouldInterpolate)
    : interpolate (shouldInterpolate)
{
    const int n = juce::jmax (1, numPoints);
    entries.insertMultiple (0, 0.0f, n + 1);
    scaler = (float) (n - 1);
}

void InterpolatedTable::assign (const juce::Array<float>& points)
{
    assign (points.begin(), points.size());
}

void InterpolatedTable::assign (const float* points, int numPoints)
{
    entries.clearQuick();

    if (points == nullptr || numPoints <= 0)
        return;

    entries.ensureStorageAllocated (numPoints + 1);
    entries.addArray (points, numPoints);
    entries.add (points[0]);
}

float InterpolatedTable::lookup (float position) const noexcept
{
    const int count = entries.size();
    if (count == 0)
        return 0.0f;

    // With 5 points the scaler is 4, so position 0.3 gives t = 1.2: entry 1 plus 0.2 of the step
    // to entry 2.
    const float x = std::isnan (position) ? 0.0f : juce::jlimit (0.0f, (float) (count - 1), position);
    const float t = x * scaler;
    const int i = t > 0.0f ? (int) juce::jmin (t, (float) count) : 0;
    const auto* data = entries.begin();

    // The guard has no successor to interpolate towards, so it is returned directly.
    if (i >= count - 1)
        return data[count - 1];

    const float y = data[i];
    return interpolate ? y + (data[i + 1] - y) * (t - (float) i) : y;
}
} // namespace vxdsp
