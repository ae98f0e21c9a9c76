/*
 * Samples S-curves built from two fractional powers into float tables, plus one double table. The
 * inputs cover 0..1 only, so signed depths need their sign handled outside, as lookupSymmetric
 * does.
 */
#include "dsp/tables/SharedSCurveTables.h"

#include <cmath>

namespace vxdsp
{

namespace
{
struct Exponents
{
    float a, b;
};

constexpr Exponents exponents[SharedSCurveTables::numFloatCurves] {
    { 2.3f, 3.3f }, { 3.1f, 4.5f }, { 3.8f, 4.5f }, { 1.6f, 2.4f }, { 3.2f, 4.8f }
};
} // namespace

float SharedSCurveTables::evaluate (int index, float x) noexcept
{
    const auto& e = exponents[juce::jlimit (0, numFloatCurves - 1, index)];
    // The weights 3 and -2 make each curve end at 1; curve 0 gives about 0.41 at x = 0.5.
    return 3.0f * std::pow (x, e.a) - 2.0f * std::pow (x, e.b);
}

double SharedSCurveTables::evaluateDouble (double x) noexcept
{
    const float xf = (float) x;
    // These exponents repeat the first pair of the float bank, so the two must change together.
    return 3.0 * (double) std::pow (xf, 2.3f) - 2.0 * (double) std::pow (xf, 3.3f);
}

SharedSCurveTables::SharedSCurveTables()
{
    for (int i = 0; i < numFloatCurves; ++i)
    {
        tables[(size_t) i].initialise ([i] (float x)
                                       {
                                           // A NaN point would spread into interpolated reads on
                                           // both sides of it, so 0 is stored instead.
                                           const float y = evaluate (i, x);
                                           return std::isnan (y) ? 0.0f : y;
                                       },
                                       0.0f, 1.0f, (size_t) numPoints);
    }

    doubleTable.initialise ([] (double x)
                            {
                                const double y = evaluateDouble (x);
                                return std::isnan (y) ? 0.0 : y;
                            },
                            0.0, 1.0, (size_t) numPoints);
}
} // namespace vxdsp
