/*
 * Checks that the ramp fill gives the same bits at each lane width the machine offers and stops at
 * the requested count. Each combination of ramp, count and width fills a fresh vector with one
 * spare element.
 */
#include "dsp/kernels/RampLanes.h"
#include "dsp/kernels/SimdDispatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Every width writes start + (j + 1) * step bit for bit and nothing past count.
TEST (RampLanes, WidthsWriteTheRampBitForBit)
{
    // Width 8 is added only where the dispatcher reports wide lanes, since running it elsewhere
    // could hit unsupported instructions.
    std::vector<int> widths { 4 };
    if (vxdsp::SimdDispatch::wideLanesAvailable())
        widths.push_back (8);

    struct Case { float start, step; };
    const Case cases[] = { { 0.5f, 0x1.0p-24f * 3.0f }, { 0.25f, 0x1.0p-20f }, { 0.75f, 0.0f }, { 1.0e-3f, 0x1.0p-30f * 7.0f } };

    // The counts fall on and beside whole lanes: 255 leaves 7 samples over at width 8 and 3 at
    // width 4.
    for (const auto& c : cases)
        for (const int count : { 0, 1, 7, 8, 9, 16, 255 })
            for (const int width : widths)
            {
                SCOPED_TRACE (testing::Message() << "start " << c.start << ", count " << count << ", width " << width);
                // The spare last element catches writes past count; no ramp here reaches -5.
                std::vector<float> out ((size_t) count + 1, -5.0f);
                vxdsp::RampLanes::fillAtWidth (width, c.start, c.step, out.data(), count);

                for (int j = 0; j < count; ++j)
                {
                    const float expected = c.start + (float) (j + 1) * c.step;
                    ASSERT_EQ (std::memcmp (&expected, &out[(size_t) j], sizeof (float)), 0) << "sample " << j;
                }
                EXPECT_EQ (out[(size_t) count], -5.0f);
            }
}
