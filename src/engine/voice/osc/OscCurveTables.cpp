/*
 * Samples six closed-form curves at 128 points each in the constructor, so that later reads cost
 * an interpolation instead of a pow, exp or sin call.
 */
#include "engine/voice/osc/OscCurveTables.h"

#include <cmath>

namespace
{
template <typename Function>
void fillTable (OscCurveTables::Table& table, Function&& f, float minimum, float maximum, size_t points)
{
    table.initialise ([f] (float x)
                      {
                          const float y = f (x);
                          return std::isnan (y) ? 0.0f : y;
                      },
                      minimum, maximum, points);
}
} // namespace

OscCurveTables::OscCurveTables()
{
    fillTable (sqrtCurve, [] (float x) { return std::sqrt (x); }, 0.0f, 1.0f, 128);
    fillTable (levelCurve, [] (float x) { return std::pow (x, 1.65f); }, 0.0f, 1.0f, 128);
    // Rises from 0 at x = 0 to 3.5 at x = 1, where 64 - 1 cancels the divisor; halfway, 3.5 x (8 -
    // 1) / 63 is about 0.39.
    fillTable (glideCurve, [] (float x) { return 3.5f * (std::exp (std::log (64.0f) * x) - 1.0f) / 63.0f; }, 0.0f, 1.0f, 128);
    fillTable (sineCurve, [] (float x) { return std::sin (6.2831855f * x); }, 0.0f, 1.0f, 128);
    fillTable (depthCurve0, [] (float x) { return 3.0f * std::pow (x, 2.3f) - 2.0f * std::pow (x, 3.3f); }, 0.0f, 1.0f, 128);
    fillTable (depthCurve1, [] (float x) { return 3.0f * std::pow (x, 3.1f) - 2.0f * std::pow (x, 4.5f); }, 0.0f, 1.0f, 128);
}
