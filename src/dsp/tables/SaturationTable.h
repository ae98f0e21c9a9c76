#pragma once

#include <functional>
#include <vector>

namespace vxdsp
{

// A linearly interpolated table of a function over [minimum, maximum]: the
// same points, guard and arithmetic as the framework's lookup-table
// transform, with the raw points open to the lane kernels.
class SaturationTable
{
public:
    void initialise (const std::function<float (float)>& function, float minimum, float maximum, int numPoints);

    // `value` must lie in [minimum, maximum].
    float processSampleUnchecked (float value) const noexcept { return lookupIndex (scaler * value + offset); }

    // Clips `value` to [minimum, maximum] first.
    float processSample (float value) const noexcept
    {
        const float clipped = value < minimum ? minimum : (maximum < value ? maximum : value);
        return lookupIndex (scaler * clipped + offset);
    }

    const float* getPoints() const noexcept { return points.data(); }
    // Point i and the step to point i + 1 (points[i + 1] - points[i]) at 2 i
    // and 2 i + 1: the interpolation's difference read instead of taken.
    const float* getPointSteps() const noexcept { return pointSteps.data(); }
    float getScaler() const noexcept { return scaler; }
    float getOffset() const noexcept { return offset; }
    float getMinimum() const noexcept { return minimum; }
    float getMaximum() const noexcept { return maximum; }

private:
    float lookupIndex (float index) const noexcept
    {
        const auto i = (unsigned int) index;
        const float f = index - (float) i;
        const float x0 = points[i];
        const float x1 = points[i + 1];
        return x0 + f * (x1 - x0);
    }

    std::vector<float> points { 0.0f, 0.0f };
    std::vector<float> pointSteps { 0.0f, 0.0f, 0.0f, 0.0f };
    float minimum = 0.0f, maximum = 1.0f, scaler = 0.0f, offset = 0.0f;
};
} // namespace vxdsp
