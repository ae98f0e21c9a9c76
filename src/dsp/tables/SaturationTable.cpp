/*
 * Samples a function at evenly spaced inputs and stores both the points and interleaved point/step
 * pairs for interpolation.
 */
#include "dsp/tables/SaturationTable.h"

namespace vxdsp
{

void SaturationTable::initialise (const std::function<float (float)>& function, float minimumIn, float maximumIn, int numPoints)
{
    // An unusable range, NaN bounds included, leaves the previous table in place.
    if (numPoints < 2 || ! (maximumIn > minimumIn))
        return;

    minimum = minimumIn;
    maximum = maximumIn;
    // For -1..1 with 5 points, scaler and offset are both 2, so input 0.5 reads index 3.
    scaler = (float) (numPoints - 1) / (maximum - minimum);
    offset = -minimum * scaler;

    points.assign ((size_t) numPoints + 1, 0.0f);

    for (int i = 0; i < numPoints; ++i)
    {
        // The point's input, mapped and clipped as the framework's table does.
        const float x = minimum + ((maximum - minimum) * ((float) i - 0.0f)) / ((float) (numPoints - 1) - 0.0f);
        points[(size_t) i] = function (x < minimum ? minimum : (maximum < x ? maximum : x));
    }

    // An input at the maximum also reads the following entry, so the last point is repeated.
    points[(size_t) numPoints] = points[(size_t) numPoints - 1];

    pointSteps.assign (2 * points.size(), 0.0f);
    for (size_t i = 0; i < points.size(); ++i)
    {
        pointSteps[2 * i] = points[i];
        pointSteps[2 * i + 1] = i + 1 < points.size() ? points[i + 1] - points[i] : 0.0f;
    }
}
} // namespace vxdsp
