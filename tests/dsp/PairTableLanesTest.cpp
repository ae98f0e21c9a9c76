#include "dsp/kernels/PairTableLanes.h"
#include "dsp/kernels/SimdDispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Every width reads what the scalar form of the same operations reads, bit for
// bit, inputs that jump between segments and inputs that stay in one, and
// leaves the samples after its last whole group alone.
TEST (PairTableLanes, WidthsReadTheScalarFormBitForBit)
{
    constexpr int points = 64;
    std::vector<float> pairs (2 * points);
    for (int k = 0; k < points; ++k)
    {
        const float y0 = 3.0f * std::sin (0.37f * (float) k), y1 = 3.0f * std::sin (0.37f * (float) (k + 1));
        pairs[(size_t) (2 * k)] = y0;
        pairs[(size_t) (2 * k + 1)] = y1 - y0;
    }

    std::vector<int> widths { 4 };
    if (vxdsp::SimdDispatch::wideLanesAvailable())
        widths.push_back (8);

    for (const bool clip : { false, true })
        for (const int n : { 0, 3, 4, 7, 8, 13, 64, 257 })
            for (const int width : widths)
            {
                SCOPED_TRACE (testing::Message() << "clip " << clip << ", samples " << n << ", width " << width);
                const vxdsp::PairTableLanes::Read table { pairs.data(), (float) (points - 1), -0.0f, clip };
                std::vector<float> x ((size_t) n), out ((size_t) n, -7.0f);
                for (int i = 0; i < n; ++i)   // jumps about, then a slow ramp whose neighbours share a segment
                    x[(size_t) i] = i < n / 2 ? (float) ((i * 29) % 101) / 101.0f : 0.3f + (float) i * 1.0e-4f;

                const int done = vxdsp::PairTableLanes::readAtWidth (width, table, x.data(), out.data(), n);
                EXPECT_EQ (done, n - n % 4);

                for (int i = 0; i < n; ++i)
                {
                    if (i >= done)
                    {
                        EXPECT_EQ (out[(size_t) i], -7.0f) << i;
                        continue;
                    }

                    const float index = table.scale * x[(size_t) i] + table.shift;
                    const int k = (int) index;
                    const float f = index - (float) k;
                    float expected = pairs[(size_t) (2 * k)] + f * pairs[(size_t) (2 * k + 1)];
                    if (clip)
                        expected = std::max (std::min (expected, 1.0f), -1.0f);
                    ASSERT_EQ (std::memcmp (&expected, &out[(size_t) i], sizeof (float)), 0)
                        << "sample " << i << ": " << out[(size_t) i] << " vs " << expected;
                }
            }
}
