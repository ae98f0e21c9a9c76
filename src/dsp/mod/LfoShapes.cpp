/*
 * Turns a shape type into a callable that maps a phase from 0 to 1 to a level. The selection
 * happens once, when the callable is made, so evaluating it needs no switch. Small helpers supply
 * the curves that several types share in shifted or inverted form, and a Newton solver supplies
 * the Bezier one. A separate table translates wave parameter values into these types.
 */
#include "dsp/mod/LfoShapes.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace vxdsp
{

namespace
{
constexpr float twoPi = 6.283185307179586f;

float clamp01 (float v) noexcept { return juce::jlimit (0.0f, 1.0f, v); }

// The constants put the ends at 0.46 - 0.5 + 0.04 = 0 and the middle at 0.46 + 0.5 + 0.04 = 1.
float raisedSine (float x) noexcept
{
    return 0.46f - 0.5f * std::cos (twoPi * x) + 0.04f * std::cos (2.0f * twoPi * x);
}

// The S-curve of type 7: both halves are x^2.8 scaled to meet at (0.5, 0.5).
float sCurveUp (float x) noexcept
{
    const double scale = std::pow (0.5, -1.8);
    const double v = x < 0.5f ? std::pow ((double) x, 2.8) * scale
                              : 1.0 - std::pow (1.0 - (double) x, 2.8) * scale;
    return (float) v;
}

// Rises to 1 at 0.5 and falls back: 0.25 and 0.75 both give 0.5.
float triangle (float v) noexcept
{
    v *= 2.0f;
    return v <= 1.0f ? v : 2.0f - v;
}
} // namespace

float evalCubicBezier (float x, float x1, float y1, float x2, float y2) noexcept
{
    const auto poly = [] (float t, float c1, float c2)
    { return (1.0f - 3.0f * c2 + 3.0f * c1) * t * t * t + (3.0f * c2 - 6.0f * c1) * t * t + 3.0f * c1 * t; };
    const auto slope = [] (float t, float c1, float c2)
    { return 3.0f * (1.0f - 3.0f * c2 + 3.0f * c1) * t * t + 2.0f * (3.0f * c2 - 6.0f * c1) * t + 3.0f * c1; };

    // The curve is given by a parameter t, so t is solved for x first and then put into the y
    // polynomial.
    float t = x;

    for (int i = 0; i < 5; ++i)
    {
        const float d = slope (t, x1, x2);
        // A flat or non-finite slope would spoil the division, so that step leaves t as it is.
        if (d != 0.0f && std::isfinite (d))
            t -= (poly (t, x1, x2) - x) / d;
        t = juce::jlimit (0.0f, 1.0f, std::isfinite (t) ? t : x);
    }

    return poly (t, y1, y2);
}

int lfoShapeTypeForWave (int wave) noexcept
{
    constexpr int types[8] { 0, 2, 6, 7, 12, 15, 19, 20 };
    return wave >= 0 && wave < 8 ? types[wave] : 0;
}

LfoShape makeDefaultLfoShape() { return makeLfoShape (7); }

LfoShape makeLfoShape (int type)
{
    switch (type)
    {
        // The cosines repeat every cycle, so the half-cycle shift needs no wrap; the shape starts
        // at its peak.
        case 1:  return [] (float x) { return raisedSine (x + 0.5f); };
        case 2:  return [] (float x) { return triangle (x); };
        case 3:  return [] (float x)
                 {
                     // triangle does not repeat, so the shifted phase is wrapped by hand: 0.75
                     // becomes 0.25 and gives 0.5.
                     float v = x + 0.5f;
                     if (v >= 1.0f)
                         v -= 1.0f;
                     return triangle (v);
                 };
        case 4:  return [] (float x) { return std::pow (1.0f - 2.0f * std::abs (x - 0.5f), 2.3f); };
        case 5:  return [] (float x)
                 {
                     // The exponents bend the two halves differently: phase 0.25 gives 0.5^2.8,
                     // about 0.14, while 0.75 gives 0.5^0.3, about 0.81.
                     const float b = 1.0f - 2.0f * std::abs (x - 0.5f);
                     return x <= 0.5f ? std::pow (b, 2.8f) : std::pow (b, 0.3f);
                 };
        case 6:  return [] (float x) { return x; };
        case 7:  return [] (float x) { return sCurveUp (x); };
        // The control points make the curve rise to about 0.59, dip to about 0.41 and then climb
        // to 1.
        case 8:  return [] (float x) { return evalCubicBezier (x, 0.1f, 1.5f, 0.9f, -0.5f); };
        case 9:  return [] (float x) { return 1.0f - x; };
        case 10: return [] (float x) { return 1.0f - sCurveUp (x); };
        case 11: return [] (float x) { return 1.0f - std::pow (x, 4.0f); };
        // The slopes make the pieces join: both sides reach 0.65 at phase 0.35 and 0.35 at phase
        // 0.65.
        case 12: return [] (float x) { return x < 0.35f ? 1.85714f * x : (x < 0.65f ? 1.0f - x : 1.85714f * x - 0.85714f); };
        case 13: return [] (float x) { return x < 0.35f ? 1.0f - 1.85714f * x : (x < 0.65f ? x : 1.85714f - 1.85714f * x); };
        case 14: return [] (float x) { return x <= 0.5f ? 1.0f : 0.0f; };
        case 15:
        // The steep arctangent squares the sine but leaves short sloped edges. 0.31831 is 1/pi,
        // which brings the result into 0..1; the half-cycle shift puts the low half first.
        case 16: return [] (float x)
                 { return clamp01 (std::atan (100.0f * std::sin (twoPi * (x + 0.5f))) * 2.0f * 0.31831f * 0.5f + 0.5f); };
        case 17: return [] (float) { return 1.0f; };
        case 19: return [] (float x) { return x <= 0.333333f ? 0.0f : (x <= 0.666666f ? 0.5f : 1.0f); };
        case 20: return [] (float x)
                 { return x <= 0.25f ? 0.0f : (x <= 0.5f ? 0.333333f : (x <= 0.75f ? 0.666666f : 1.0f)); };
        case 0:
        case 18:
        default: return [] (float x) { return clamp01 (raisedSine (x)); };
    }
}
} // namespace vxdsp
