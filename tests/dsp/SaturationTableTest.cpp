/*
 * Compares the project's lookup table with juce::dsp::LookupTableTransform built from the same
 * function, range and point count, both inside the range and beyond its ends. A second test gives
 * it ranges and sizes that can't form a table and expects zero output.
 */
#include "dsp/tables/SaturationTable.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>

// The lane kernels read the table's raw points, so its values must be the
// framework table's to the bit.
TEST (SaturationTable, MatchesTheFrameworkTableBitForBit)
{
    struct Case { float minimum, maximum; int points; };
    const Case cases[] = { { -5.0f, 5.0f, 256 }, { -10.0f, 10.0f, 256 }, { 0.0f, 1.0f, 128 } };
    // The square term makes the curve uneven, so mixing up signs would show: 1 gives about 0.717
    // and -1 about -0.697.
    const auto function = [] (float x) { return x / std::sqrt (1.0f + x * x) + 0.01f * x * x; };

    for (const auto& c : cases)
    {
        juce::dsp::LookupTableTransform<float> reference;
        reference.initialise (function, c.minimum, c.maximum, (size_t) c.points);
        vxdsp::SaturationTable table;
        table.initialise (function, c.minimum, c.maximum, c.points);

        const float span = c.maximum - c.minimum;
        for (int i = 0; i <= 20000; ++i)
        {
            // The sweep runs a quarter of the span past each end; for -5 to 5 it covers -7.5 to
            // 7.5.
            const float x = c.minimum - 0.25f * span + 1.5f * span * (float) i / 20000.0f;
            ASSERT_EQ (table.processSample (x), reference.processSample (x)) << x;
            // The unchecked lookup doesn't limit its index, so it may only be given inputs inside
            // the range.
            if (x >= c.minimum && x <= c.maximum)
            {
                ASSERT_EQ (table.processSampleUnchecked (x), reference.processSampleUnchecked (x)) << x;
            }
        }
        EXPECT_EQ (table.processSample (c.maximum), reference.processSample (c.maximum));
    }
}

TEST (SaturationTable, BadRangeKeepsTheTableUsable)
{
    vxdsp::SaturationTable table;
    // An empty range would make the scale divide by zero. The identity would give 0.5 here, so 0
    // shows that the function wasn't tabulated.
    table.initialise ([] (float x) { return x; }, 1.0f, 1.0f, 16);
    EXPECT_EQ (table.processSample (0.5f), 0.0f);
    table.initialise ([] (float x) { return x; }, 0.0f, 1.0f, 1);
    EXPECT_EQ (table.processSample (0.5f), 0.0f);
}
