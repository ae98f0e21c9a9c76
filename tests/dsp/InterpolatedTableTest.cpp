/*
 * Checks a lookup table that maps 0 to 1 onto its points and keeps one guard entry, a copy of the
 * first point, behind them. The same points are read with and without interpolation, then storage
 * reuse and the empty table are covered.
 */
#include "dsp/tables/InterpolatedTable.h"

#include <gtest/gtest.h>

#include <limits>

TEST (InterpolatedTable, LookupWithAndWithoutInterpolation)
{
    vxdsp::InterpolatedTable table (4, true);
    EXPECT_EQ (table.size(), 5);
    // Four points span three intervals, so x is multiplied by 3 to get an index.
    EXPECT_EQ (table.scaler, 3.0f);

    juce::Array<float> points { 0.0f, 1.0f, 2.0f, 4.0f };
    table.assign (points);
    ASSERT_EQ (table.size(), 5);
    EXPECT_EQ (table.entries.getLast(), 0.0f); // guard = first point

    struct Case
    {
        float x;
        float interpolated;
        float stepped;
    };

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 0.75 becomes index 2.25: a quarter of the way from 2 to 4 is 2.5, and the stepped read takes
    // entry 2.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f },
        { 0.5f, 1.5f, 1.0f },
        { 0.75f, 2.5f, 2.0f },
        { 1.0f, 4.0f, 4.0f },
        { 1.0f + 1.0f / 6.0f, 2.0f, 4.0f },  // between the last point and the guard
        { 1.0f + 1.0f / 3.0f, 0.0f, 0.0f },  // the guard itself
        { 10.0f, 0.0f, 0.0f },
        { -1.0f, 0.0f, 0.0f },
        { nan, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        table.interpolate = true;
        EXPECT_NEAR (table.lookup (c.x), c.interpolated, 1.0e-5f) << c.x;
        table.interpolate = false;
        EXPECT_NEAR (table.lookup (c.x), c.stepped, 1.0e-5f) << c.x;
    }
}

TEST (InterpolatedTable, AssignReusesItsStorage)
{
    vxdsp::InterpolatedTable table (512, true);
    const float* storage = table.entries.begin();

    juce::Array<float> points;
    for (int i = 0; i < 512; ++i)
        points.add ((float) i / 511.0f);

    table.assign (points);
    // The constructor already made room for 512 points and the guard, so an assign of that size
    // leaves the entries' address valid.
    EXPECT_EQ (table.entries.begin(), storage);
    EXPECT_EQ (table.size(), 513);
    EXPECT_NEAR (table.lookup (0.25f), 0.25f, 1.0e-6f);
}

TEST (InterpolatedTable, EmptyTableReadsZero)
{
    vxdsp::InterpolatedTable table;
    EXPECT_EQ (table.lookup (0.5f), 0.0f);

    table.assign (juce::Array<float>());
    // Without a first point to copy there is no guard either.
    EXPECT_EQ (table.size(), 0);
    EXPECT_EQ (table.lookup (1.0f), 0.0f);
}
