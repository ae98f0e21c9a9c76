/*
 * Checks a waveshaper as a per-sample function and as a block call that applies it in place. Fixed
 * points pin the shape of the curve, extreme inputs test its output limit, and the block is
 * compared with the sample function up to its count and with the untouched input after it.
 */
#include <gtest/gtest.h>

#include "dsp/kernels/ShapeDistortionBlock.h"

#include <cmath>
#include <limits>

namespace
{
TEST (ShapeDistortionBlockTest, CurveRisesSteeplyThenFoldsBack)
{
    struct Case { float x, expected, tolerance; };
    // At mix 0.5 the curve starts with a gain of about 32, reaches the 0.26 limit by 0.01 and has
    // changed sign by 0.2. Zero tolerance is used where the output must sit exactly on the limit.
    for (const auto c : { Case { 0.0f, 0.0f, 1.0e-7f }, Case { 0.001f, 0.03221f, 2.0e-5f }, Case { 0.005f, 0.16059f, 2.0e-5f },
                          Case { -0.005f, -0.16059f, 2.0e-5f }, Case { 0.01f, 0.26f, 0.0f }, Case { 0.05f, 0.26f, 0.0f },
                          Case { 0.2f, -0.26f, 0.0f }, Case { -0.2f, 0.26f, 0.0f } })
        EXPECT_NEAR (vxdsp::shapeDistortionSample (c.x, 0.5f), c.expected, c.tolerance) << c.x;
}

TEST (ShapeDistortionBlockTest, OutputStaysWithinTheClampForAnyInput)
{
    for (const float x : { 1.0f, -3.0f, 8.0f, 1.0e6f, -1.0e30f, std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN() })
    {
        const float y = vxdsp::shapeDistortionSample (x, 0.5f);
        // A NaN result fails this too, because comparisons with NaN are false.
        EXPECT_LE (std::abs (y), 0.26f) << x;
    }
}

TEST (ShapeDistortionBlockTest, BlockShapesOnlyTheRequestedSamplesOfEveryChannel)
{
    juce::AudioBuffer<float> buffer (2, 8);
    // The second channel is the negated first, so treating both channels alike would be noticed.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 8; ++i)
            buffer.setSample (ch, i, 0.001f * (float) (i + 1) * (ch == 0 ? 1.0f : -1.0f));

    juce::dsp::AudioBlock<float> block (buffer);
    vxdsp::shapeDistortionBlock (block, 0.5f, 5);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 8; ++i)
        {
            // The block was shaped in place, so the input is computed again; from index 5 on it
            // must still be there unchanged.
            const float x = 0.001f * (float) (i + 1) * (ch == 0 ? 1.0f : -1.0f);
            EXPECT_FLOAT_EQ (buffer.getSample (ch, i), i < 5 ? vxdsp::shapeDistortionSample (x, 0.5f) : x);
        }

    // The mix blends the second fold in: at mix 0 the 0.001 value differs.
    EXPECT_GT (std::abs (vxdsp::shapeDistortionSample (0.001f, 0.0f) - vxdsp::shapeDistortionSample (0.001f, 0.5f)), 1.0e-4f);
}
} // namespace
