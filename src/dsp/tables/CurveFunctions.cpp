/*
 * Evaluates a rational exponential curve and reads lookup tables with odd symmetry, which lets
 * shapeModDepth bend signed depths through curves tabulated for positive input.
 */
#include "dsp/tables/CurveFunctions.h"

#include "dsp/tables/SharedSCurveTables.h"

#include <cmath>

namespace vxdsp
{

float exp20Curve (float x) noexcept
{
    const float ln20 = std::log (20.0f);
    const float a = x * ln20;
    // At x = 0 both polynomials equal 1680, so the curve starts at 0.
    const float num = (((a + 20.0f) * a + 180.0f) * a + 840.0f) * a + 1680.0f;
    const float den = (((a - 20.0f) * a + 180.0f) * a - 840.0f) * a + 1680.0f;
    return (num / den - 1.0f) / 19.0f;
}

float lookupSymmetric (const juce::dsp::LookupTableTransform<float>& table, float x) noexcept
{
    if (x > 0.0f)
        return table.processSample (x);
    if (x < 0.0f)
        return -table.processSample (-x);
    return 0.0f; // zero, and NaN, which must never reach the table index
}

float shapeModDepth (const SharedSCurveTables& sCurves, float depth, int curve) noexcept
{
    // curve() clamps its index, so without this test a bad index would pick an end curve.
    if (curve < 0 || curve >= SharedSCurveTables::numFloatCurves)
        return depth;
    return lookupSymmetric (sCurves.curve (curve), depth);
}
} // namespace vxdsp
