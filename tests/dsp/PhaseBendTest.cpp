/*
 * Compares the two block forms of a phase-bending function, one with break points per sample and
 * one with a fixed pair, with its one-sample form. The whole comparison runs once with the
 * baseline lanes forced and once without. That switch outlives the test, so its earlier setting is
 * saved first and put back last.
 */
#include "dsp/kernels/PhaseBend.h"
#include "dsp/kernels/SimdDispatch.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// The block forms give sample() bit for bit on both lane widths, with break
// points per sample or fixed, for lengths around and between whole lanes,
// phases on the break point, at 0 and a NaN.
TEST (PhaseBend, BlocksMatchOneByOneOnBothLaneWidths)
{
    const bool wasForced = vxdsp::SimdDispatch::isBaselineForced();
    juce::Random random (5);

    for (const bool baseline : { true, false })
    {
        vxdsp::SimdDispatch::forceBaseline (baseline);
        for (const int n : { 1, 5, 8, 13, 1027 })
        {
            std::vector<float> p ((size_t) n), x ((size_t) n), y ((size_t) n);
            for (int k = 0; k < n; ++k)
            {
                x[(size_t) k] = 0.018f + 0.964f * random.nextFloat();
                y[(size_t) k] = 0.001f + 4.99f * random.nextFloat();
                // Index 0 satisfies both conditions and takes the break point, so the fixed form,
                // which uses x[0], meets its own break point there.
                p[(size_t) k] = k % 5 == 0 ? x[(size_t) k] : (k % 7 == 0 ? 0.0f : random.nextFloat());
            }
            // Only the lengths 13 and 1027 reach index 9.
            if (n > 9)
                p[9] = std::numeric_limits<float>::quiet_NaN();

            // The block forms overwrite their input, so each works on a copy and p stays intact
            // for the one-sample form.
            std::vector<float> perSample = p, fixed = p;
            vxdsp::PhaseBend::process (perSample.data(), x.data(), y.data(), n);
            vxdsp::PhaseBend::process (fixed.data(), x[0], y[0], n);

            for (int k = 0; k < n; ++k)
            {
                const float expected[2] { vxdsp::PhaseBend::sample (p[(size_t) k], x[(size_t) k], y[(size_t) k]),
                                          vxdsp::PhaseBend::sample (p[(size_t) k], x[0], y[0]) };
                const float got[2] { perSample[(size_t) k], fixed[(size_t) k] };
                for (int form = 0; form < 2; ++form)
                {
                    // Two NaNs may differ in their bits, so only being a NaN is compared; other
                    // results must match in every bit, the sign of zero included.
                    if (std::isnan (expected[form]))
                        EXPECT_TRUE (std::isnan (got[form])) << baseline << " " << n << ": " << k;
                    else
                        EXPECT_EQ (std::memcmp (&expected[form], &got[form], sizeof (float)), 0)
                            << (baseline ? "baseline " : "wide ") << "form " << form << ", " << n << ": " << k
                            << " " << expected[form] << " vs " << got[form];
                }
            }
        }
    }

    // The loops use EXPECT, which carries on after a failure; an ASSERT would leave the function
    // before this line and keep the switch changed for later tests.
    vxdsp::SimdDispatch::forceBaseline (wasForced);
}
