#include "dsp/tables/SaturationTable.h"

namespace vxdsp
{

void SaturationTable::initialise (const std::function<float (float)>& function, float minimumIn, float maximumIn, int numPoints)
{
    if (numPoints < 2 || ! (maximumIn > minimumIn))
        return;

    minimum = minimumIn;
    maximum = maximumIn;
    scaler = (float) (numPoints - 1) / (maximum - minimum);
    offset = -minimum * scaler;

    points.assign ((size_t) numPoints + 1, 0.0f);

    for (int i = 0; i < numPoints; ++i)
    {
        // The point's input, mapped and clipped as the framework's table does.
        const float x = minimum + ((maximum - minimum) * ((float) i - 0.0f)) / ((float) (numPoints - 1) - 0.0f);
        points[(size_t) i] = function (x < minimum ? minimum : (maximum < x ? maximum : x));
    }

    points[(size_t) numPoints] = points[(size_t) numPoints - 1];
}
} // namespace vxdsp
