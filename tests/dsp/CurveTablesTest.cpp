/*
 * Checks lookup tables for shaping curves against values worked out from their formulas, along
 * with the helpers that read them. The banks are reached through juce::SharedResourcePointer, so
 * holders that overlap in time share one object, which is deleted when the last of them goes. Some
 * tests call the formulas directly to pin exact edge values, while others read the tables and
 * allow a tolerance. The closing test covers lookups that keep the sign of their input.
 */
#include "dsp/tables/CurveFunctions.h"
#include "dsp/tables/SharedCurveTables.h"
#include "dsp/tables/SharedSCurveTables.h"
#include "dsp/tables/SharedTanSqrtTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// One expected reading: the curve's index, the input, the result and the allowed error. The error
// is set case by case, since a table read can miss the formula slightly while end points are hit
// closely.
struct CurveCase
{
    int curve;
    float x;
    float expected;
    float tolerance;
};

// Reads 65 evenly spaced points per curve, from that curve's lowest input up to 1. For a curve
// that starts at -1, k = 32 lands on 0. The order is fixed, so two results can be compared element
// by element.
std::vector<float> sampleAll (const vxdsp::SharedCurveTables& bank)
{
    std::vector<float> values;
    for (int c = 0; c < vxdsp::SharedCurveTables::numCurves; ++c)
        for (int k = 0; k <= 64; ++k)
        {
            const float lo = vxdsp::SharedCurveTables::minInput (c);
            values.push_back (bank.lookup (c, lo + (1.0f - lo) * (float) k / 64.0f));
        }
    return values;
}
} // namespace

TEST (Exp20Curve, PadeValuesAtKnownPoints)
{
    EXPECT_EQ (vxdsp::exp20Curve (0.0f), 0.0f);
    // The approximation ends slightly below 1, so this is not an exact end point.
    EXPECT_NEAR (vxdsp::exp20Curve (1.0f), 0.99896f, 2.0e-5f);
    EXPECT_NEAR (vxdsp::exp20Curve (0.999999f), 0.99896f, 2.0e-5f);
    // Here the result agrees with (20^x - 1) / 19: the root of 20 is 4.4721, and 3.4721 / 19 =
    // 0.18274.
    EXPECT_NEAR (vxdsp::exp20Curve (0.5f), 0.18274f, 2.0e-5f);
    // Far outside 0..1 the rational approximation is returned, not 20^x.
    EXPECT_NEAR (vxdsp::exp20Curve (100.0f), 0.0075f, 5.0e-4f);
}

TEST (SharedCurveTables, KnownValues)
{
    juce::SharedResourcePointer<vxdsp::SharedCurveTables> bank;

    // Several expectations follow from simple formulas. Curve 0 is a square root (0.25 gives 0.5),
    // curve 4 is (300^x - 1) / 299, and curve 18 fits (100^x - 1) / 99, which gives 9 / 99 at 0.5.
    // Curve 6 peaks at 3.981, a gain of 12 dB. Curves 3 and 5 also take negative inputs, down to
    // -1.
    const CurveCase cases[] = {
        { 0, 0.25f, 0.5f, 1.0e-3f },
        { 1, 1.0f, 0.99896f, 1.0e-4f },
        { 1, 0.0f, 0.0f, 1.0e-6f },
        { 2, 0.5f, std::pow (0.5f, 1.65f), 1.0e-3f },
        { 2, 1.0f, 1.0f, 1.0e-6f },
        { 3, -1.0f, -1.0f, 1.0e-6f },
        { 3, 0.5f, 0.5f, 1.0e-3f },
        { 3, -0.5f, -0.5f, 1.0e-3f },
        { 4, 0.0f, 0.0f, 1.0e-6f },
        { 4, 0.5f, (std::sqrt (300.0f) - 1.0f) / 299.0f, 1.0e-4f },
        { 4, 1.0f, 1.0f, 1.0e-5f },
        { 5, 1.0f, 1.0f, 1.0e-5f },
        { 5, -1.0f, -1.0f, 1.0e-5f },
        { 6, 0.0f, 0.0f, 0.0f },
        { 6, 0.5f, 1.0f, 1.0e-2f },
        { 6, 0.25f, 0.409f, 2.0e-3f },
        { 6, 1.0f, 3.981f, 2.0e-3f },
        { 7, 1.0f, 3.5f, 1.0e-4f },
        { 8, 0.25f, 1.0f, 1.0e-3f },
        { 8, 0.75f, -1.0f, 1.0e-3f },
        { 9, 0.0f, 0.67f, 1.0e-6f },
        { 9, 1.0f, 1.33333f, 1.0e-5f },
        { 10, 0.5f, std::pow (0.5f, 1.12f), 1.0e-3f },
        { 11, 0.0f, 0.0f, 0.0f },
        { 12, 0.25f, 0.25f, 1.0e-5f },
        { 12, 1.0f, 2.0f, 1.0e-5f },
        { 13, 1.0f, 3.0f, 1.0e-5f },
        { 14, 1.0f, 4.0f, 1.0e-5f },
        { 15, 0.4f, 0.4f, 1.0e-5f },
        { 15, 1.0f, 5.0f, 1.0e-5f },
        { 16, 0.5f, 0.5f, 1.0e-4f },
        { 17, 0.0f, 0.01f, 1.0e-6f },
        { 17, 1.0f, 20.0f, 1.0e-3f },
        { 17, 2.0f, 20.0f, 1.0e-3f },   // clamped lookup returns the end value
        { 17, -1.0f, 0.01f, 1.0e-6f },
        { 18, 0.5f, 9.0f / 99.0f, 1.0e-3f },
        { 18, 1.0f, 1.0f, 1.0e-5f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (bank->lookup (c.curve, c.x), c.expected, c.tolerance) << "curve " << c.curve << " at " << c.x;
}

TEST (SharedCurveTables, FormulaEdgeCases)
{
    // The decibel fader is exactly 0 dB at the centre.
    EXPECT_EQ (vxdsp::SharedCurveTables::decibelFader (0.5f), 1.0f);
    // The bottom is a true 0, not merely a very low level.
    EXPECT_EQ (vxdsp::SharedCurveTables::decibelFader (0.0f), 0.0f);

    // Curve 9 steps at 0.5: the lower branch holds at 0.5 itself.
    EXPECT_NEAR (vxdsp::SharedCurveTables::evaluate (9, 0.5f), 0.932f, 1.0e-3f);
    // nextafter gives the very next float above 0.5, so the jump from 0.932 to 1.042 happens
    // between two neighbouring inputs.
    EXPECT_NEAR (vxdsp::SharedCurveTables::evaluate (9, std::nextafter (0.5f, 1.0f)), 1.042f, 1.0e-3f);

    // Curve 11 is 0 only at exactly 0; every sampled point after it is at least 0.011.
    EXPECT_EQ (vxdsp::SharedCurveTables::evaluate (11, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ (vxdsp::SharedCurveTables::evaluate (11, 1.0e-6f), 0.011f);
    // With 128 points over 0..1, sample k lies at k / 127, so this visits each sample of curve 11
    // except the one at 0.
    for (int k = 1; k < 128; ++k)
        EXPECT_GE (vxdsp::SharedCurveTables::evaluate (11, (float) k / 127.0f), 0.011f);

    // Curves 12..15 are the identity up to 0.5.
    for (int c = 12; c <= 15; ++c)
        EXPECT_EQ (vxdsp::SharedCurveTables::evaluate (c, 0.5f), 0.5f);

    EXPECT_EQ (vxdsp::SharedCurveTables::numPoints (12), 256);
    EXPECT_EQ (vxdsp::SharedCurveTables::numPoints (11), 128);
}

TEST (SharedCurveTables, NoCurveHoldsANonFiniteValue)
{
    juce::SharedResourcePointer<vxdsp::SharedCurveTables> bank;

    // The 301 readings lie closer together than the samples of a 256-point table, so they also
    // fall between stored points and not just on them.
    for (int c = 0; c < vxdsp::SharedCurveTables::numCurves; ++c)
        for (int k = 0; k <= 300; ++k)
        {
            const float lo = vxdsp::SharedCurveTables::minInput (c);
            const float v = bank->lookup (c, lo + (1.0f - lo) * (float) k / 300.0f);
            EXPECT_TRUE (std::isfinite (v)) << "curve " << c << " point " << k;
        }
}

TEST (SharedCurveTables, OneBankIsSharedAndRebuiltIdentically)
{
    // Kept outside the inner block so the values outlive the bank they were read from.
    std::vector<float> before;
    {
        juce::SharedResourcePointer<vxdsp::SharedCurveTables> first;
        juce::SharedResourcePointer<vxdsp::SharedCurveTables> second;
        EXPECT_EQ (&first.get(), &second.get());
        // Other holders may exist elsewhere in the process, so the count is only known to be at
        // least 2.
        EXPECT_GE (first.getReferenceCount(), 2);
        before = sampleAll (*first);
    }

    // Both earlier pointers are gone by now. Unless something else still holds the bank, this
    // builds a new one, and its values must match the old ones exactly.
    juce::SharedResourcePointer<vxdsp::SharedCurveTables> again;
    EXPECT_EQ (sampleAll (*again), before);
}

TEST (SharedSCurveTables, CurvesRunFromZeroToOne)
{
    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> bank;

    // The curves have the form 3x^a - 2x^b, which gives 0 at 0 and 3 - 2 = 1 at 1 whatever the
    // exponents are.
    for (int c = 0; c < vxdsp::SharedSCurveTables::numFloatCurves; ++c)
    {
        EXPECT_NEAR (bank->curve (c).processSample (0.0f), 0.0f, 1.0e-6f) << c;
        EXPECT_NEAR (bank->curve (c).processSample (1.0f), 1.0f, 1.0e-5f) << c;
    }

    // Curve 0 uses exponents 2.3 and 3.3: at 0.5 that is 3 * 0.2031 - 2 * 0.1015, about 0.406.
    const CurveCase cases[] = {
        { 0, 0.5f, 3.0f * std::pow (0.5f, 2.3f) - 2.0f * std::pow (0.5f, 3.3f), 1.0e-3f },
        { 1, 0.5f, 3.0f * std::pow (0.5f, 3.1f) - 2.0f * std::pow (0.5f, 4.5f), 1.0e-3f },
        { 2, 0.5f, 3.0f * std::pow (0.5f, 3.8f) - 2.0f * std::pow (0.5f, 4.5f), 1.0e-3f },
        { 3, 0.5f, 3.0f * std::pow (0.5f, 1.6f) - 2.0f * std::pow (0.5f, 2.4f), 1.0e-3f },
        { 4, 0.5f, 3.0f * std::pow (0.5f, 3.2f) - 2.0f * std::pow (0.5f, 4.8f), 1.0e-3f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (bank->curve (c.curve).processSample (c.x), c.expected, c.tolerance) << c.curve;

    // The double-precision table follows the same shape as float curve 0, so the two must agree
    // closely.
    EXPECT_NEAR (bank->doubleCurve().processSample (0.5), bank->curve (0).processSample (0.5f), 1.0e-5);
    EXPECT_NEAR (bank->doubleCurve().processSample (1.0), 1.0, 1.0e-9);
}

TEST (SharedTanSqrtTables, Tables)
{
    juce::SharedResourcePointer<vxdsp::SharedTanSqrtTables> bank;
    juce::SharedResourcePointer<vxdsp::SharedTanSqrtTables> other;
    EXPECT_EQ (&bank.get(), &other.get());

    // The exp20 table keeps the approximation's end value of 0.99896 instead of being scaled to
    // reach 1.
    EXPECT_NEAR (bank->lookup (vxdsp::SharedTanSqrtTables::exp20, 1.0f), 0.99896f, 1.0e-4f);
    EXPECT_NEAR (bank->lookup (vxdsp::SharedTanSqrtTables::exp20, 0.5f), 0.18274f, 1.0e-3f);
    EXPECT_NEAR (bank->lookup (vxdsp::SharedTanSqrtTables::squareRoot, 0.25f), 0.5f, 1.0e-3f);
    EXPECT_NEAR (bank->lookup (vxdsp::SharedTanSqrtTables::tangent, 1.0f), std::tan (1.0f), 1.0e-5f);
    EXPECT_NEAR (bank->lookup (vxdsp::SharedTanSqrtTables::tangent, 0.5f), std::tan (0.5f), 1.0e-4f);
}

TEST (SymmetricLookups, ZeroStaysZeroAndSignIsKept)
{
    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curves;
    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> sCurves;
    // Curve 0 is the square root, whose results are easy to check by hand: 0.25 gives 0.5, and
    // -0.25 must give -0.5.
    const auto& sqrtTable = curves->curve (0);

    EXPECT_EQ (vxdsp::lookupSymmetric (sqrtTable, 0.0f), 0.0f);
    EXPECT_NEAR (vxdsp::lookupSymmetric (sqrtTable, 0.25f), 0.5f, 1.0e-3f);
    EXPECT_NEAR (vxdsp::lookupSymmetric (sqrtTable, -0.25f), -0.5f, 1.0e-3f);
    // NaN must come out as 0, so it cannot spread into later calculations.
    EXPECT_EQ (vxdsp::lookupSymmetric (sqrtTable, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    // A magnitude beyond the table is held at its end: 4 reads as 1, and the sign is put back to
    // give -1.
    EXPECT_NEAR (vxdsp::lookupSymmetric (sqrtTable, -4.0f), -1.0f, 1.0e-6f);

    const float shaped = vxdsp::shapeModDepth (*sCurves, 0.5f, 0);
    const float expected = 3.0f * std::pow (0.5f, 2.3f) - 2.0f * std::pow (0.5f, 3.3f);
    EXPECT_NEAR (shaped, expected, 1.0e-3f);
    // Compared exactly, because a negative depth has to take the same path as its positive twin
    // and differ only in sign.
    EXPECT_EQ (vxdsp::shapeModDepth (*sCurves, -0.5f, 0), -shaped);
    EXPECT_EQ (vxdsp::shapeModDepth (*sCurves, 0.0f, 3), 0.0f);
    EXPECT_NEAR (vxdsp::shapeModDepth (*sCurves, -1.0f, 4), -1.0f, 1.0e-5f);

    // Curve indices outside 0..4 leave the depth alone.
    for (int curve : { 5, -1, 99 })
        EXPECT_EQ (vxdsp::shapeModDepth (*sCurves, -0.37f, curve), -0.37f) << curve;

    // Curve 0 is a valid index, so this shows that a NaN depth becomes 0 when a curve is applied.
    EXPECT_EQ (vxdsp::shapeModDepth (*sCurves, std::numeric_limits<float>::quiet_NaN(), 0), 0.0f);
}
