/*
 * Samples one curve per index into a lookup table over 0..1 at construction, so that lookups
 * interpolate stored points instead of computing the curve.
 */
#include "dsp/tables/SharedTanSqrtTables.h"

#include "dsp/tables/CurveFunctions.h"

#include <cmath>

namespace vxdsp
{

float SharedTanSqrtTables::evaluate (int index, float x) noexcept
{
    switch (index)
    {
        case exp20:      return exp20Curve (x);
        case squareRoot: return std::sqrt (x);
        case tangent:    return std::tan (x);
        default:         return 0.0f;
    }
}

SharedTanSqrtTables::SharedTanSqrtTables()
{
    for (int i = 0; i < numTables; ++i)
    {
        tables[(size_t) i].initialise ([i] (float x)
                                       {
                                           const float y = evaluate (i, x);
                                           // A stored NaN would spread to each lookup that
                                           // interpolates from that point, so 0 takes its place.
                                           return std::isnan (y) ? 0.0f : y;
                                       },
                                       0.0f, 1.0f, (size_t) numPoints);
    }
}
} // namespace vxdsp
