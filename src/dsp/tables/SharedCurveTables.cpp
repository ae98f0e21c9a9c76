/*
 * Defines the parameter curves as formulas and samples them into lookup tables at construction.
 * For each index the constructor combines evaluate with the input range from minInput and the
 * resolution from numPoints, so these three must agree when a curve changes.
 */
#include "dsp/tables/SharedCurveTables.h"

#include "dsp/tables/CurveFunctions.h"

#include <cmath>

namespace vxdsp
{

namespace
{
float smoothStep (float u) noexcept { return 3.0f * u * u - 2.0f * u * u * u; }

float expRange (float base, float x) noexcept { return std::exp (std::log (base) * x); }

// Mirrors the shape for negative x, because fractional powers of a negative number give NaN.
float signedCurve (float x, float (*shape) (float)) noexcept
{
    return x < 0.0f ? -shape (-x) : shape (x);
}

// Linear up to 0.5, then a smooth step of the given height: 1.5 ends at 2 and 4.5 ends at 5.
float steepSCurve (float x, float height) noexcept
{
    return x <= 0.5f ? x : 0.5f + height * smoothStep (2.0f * x - 1.0f);
}
} // namespace

float SharedCurveTables::decibelFader (float x) noexcept
{
    if (x == 0.5f)
        return 1.0f;
    // Without this test x = 0 would give -60 dB, a gain of 0.001 instead of silence.
    if (x <= 0.0f)
        return 0.0f;

    // x = 0.25 gives about -7.8 dB and x = 0.75 about +3.4 dB; both branches meet at 0 dB.
    const float dB = x < 0.5f ? 60.0f * std::pow (2.0f * x, 0.2f) - 60.0f
                              : 12.0f * std::pow (2.0f * x - 1.0f, 1.8f);
    if (dB <= -100.0f)
        return 0.0f;
    return std::pow (10.0f, dB * 0.05f);
}

float SharedCurveTables::minInput (int index) noexcept
{
    // Curves 3 and 5 are the sign-symmetric ones, so their tables start at -1.
    return (index == 3 || index == 5) ? -1.0f : 0.0f;
}

int SharedCurveTables::numPoints (int index) noexcept
{
    return (index >= 12 && index <= 15) ? 256 : 128;
}

float SharedCurveTables::evaluate (int index, float x) noexcept
{
    switch (index)
    {
        case 0:  return std::sqrt (x);
        case 1:  return exp20Curve (x);
        case 2:  return std::pow (x, 1.65f);
        case 3:  return signedCurve (x, smoothStep);
        // Subtracting 1 and dividing by 299 pins the ends to 0 and 1; x = 0.5 gives about 0.055.
        case 4:  return (expRange (300.0f, x) - 1.0f) / 299.0f;
        case 5:  return signedCurve (x, [] (float u) { return 3.0f * std::pow (u, 1.55f) - 2.0f * std::pow (u, 2.3257f); });
        case 6:  return decibelFader (x);
        case 7:  return 3.5f * (expRange (64.0f, x) - 1.0f) / 63.0f;
        case 8:  return std::sin (6.2831855f * x);
        case 9:  return x > 0.5f ? 1.0f + 0.33333f * x * x * x : 0.67f + 0.33f * std::pow (x, 0.3333f);
        case 10: return std::pow (x, 1.12f);
        // The 0.011 floor holds for x up to about 0.05, while 0 itself stays 0.
        case 11: return x == 0.0f ? 0.0f : juce::jmax (std::pow (x, 1.5f), 0.011f);
        case 12: return steepSCurve (x, 1.5f);
        case 13: return steepSCurve (x, 2.5f);
        case 14: return steepSCurve (x, 3.5f);
        case 15: return steepSCurve (x, 4.5f);
        case 16: return smoothStep (x);
        // Runs from 0.01 at x = 0 to 20 at x = 1.
        case 17: return 19.99f * (expRange (300.0f, x) - 1.0f) / 299.0f + 0.01f;
        case 18: return (expRange (100.0f, x) - 1.0f) / 99.0f;
        default: return 0.0f;
    }
}

SharedCurveTables::SharedCurveTables()
{
    for (int i = 0; i < numCurves; ++i)
    {
        tables[(size_t) i].initialise ([i] (float x)
                                       {
                                           const float y = evaluate (i, x);
                                           return std::isnan (y) ? 0.0f : y;
                                       },
                                       minInput (i), 1.0f, (size_t) numPoints (i));
    }
}
} // namespace vxdsp
