#include <gtest/gtest.h>

#include "core/ParameterTextCache.h"

#include <limits>

// A row that takes one value after another writes each value's own text,
// whatever the row held before.
TEST (ParameterTextCache, EachValueGetsTheFrameworkText)
{
    ParameterTextCache cache (2);
    cache.beginState();
    EXPECT_EQ (cache.textOf (1, 0.25f), juce::var (0.25).toString());
    cache.beginState();
    const float values[] = { 0.0f, -0.0f, 0.0f, 0.5f, 0.5f, 1.0e-7f, -3.25f, 1.0e7f, 0.1f, 1.0f,
                             std::numeric_limits<float>::denorm_min(), 0.1f };

    for (const auto value : values)
    {
        SCOPED_TRACE (value);
        const auto expected = juce::var ((double) value).toString();
        EXPECT_EQ (cache.textOf (1, value), expected);
        // A row out of range still gets the text.
        EXPECT_EQ (cache.textOf (2, value), expected);
        EXPECT_EQ (cache.textOf (-1, value), expected);
    }

    // The other row kept nothing of row 1's values.
    EXPECT_EQ (cache.textOf (0, 0.75f), juce::var (0.75).toString());
}
