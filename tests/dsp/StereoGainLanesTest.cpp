/*
 * Runs the stereo gain kernel, with fixed gains and with per-sample gains, against products worked
 * out one sample at a time. The left buffer is input and left output at once, while the right one
 * is only written. Each combination of gain mode, weight, lane width and count starts from fresh
 * buffers, so a run cannot lean on what an earlier one left behind.
 */
#include "dsp/kernels/SimdDispatch.h"
#include "dsp/kernels/StereoGainLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// Both widths give per sample what the plain products give, tails included.
namespace
{
// The byte comparison tells +0 from -0, which == would call equal. Two NaNs pass whatever their
// payload, because only being NaN matters here.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0 || (std::isnan (a) && std::isnan (b));
}

TEST (StereoGainLanes, EveryWidthMatchesThePlainProducts)
{
    std::vector<int> widths { vxdsp::SimdDispatch::baselineWidth };
    // The wide path joins only where it is available, so elsewhere the test covers the baseline
    // width alone.
    if (vxdsp::SimdDispatch::wideLanesAvailable())
        widths.push_back (vxdsp::SimdDispatch::wideWidth);

    constexpr int length = 261;
    std::vector<float> input, gainLeft, gainRight;
    for (int i = 0; i < length; ++i)
    {
        input.push_back (std::sin (0.31f * (float) i) * 1.7f);
        gainLeft.push_back (0.5f + 0.49f * std::cos (0.013f * (float) i));
        gainRight.push_back (0.3f + 0.2f * std::sin (0.07f * (float) (i * i)));
    }
    // An infinite input, a subnormal input and a NaN gain must come out as the scalar product
    // gives them.
    input[3] = std::numeric_limits<float>::infinity();
    input[10] = 1.0e-40f;
    gainLeft[17] = std::numeric_limits<float>::quiet_NaN();

    // Fixed gains: different, equal, and equal but for the sign of zero.
    struct Gains { float left, right; };
    const Gains fixedGains[] = { { 0.71f, 0.29f }, { 0.5f, 0.5f }, { 0.0f, -0.0f } };

    for (bool fixed : { true, false })
        for (const auto& g : fixedGains)
            for (float weight : { 1.0f, 0.37f })
                for (int width : widths)
                    for (int count : { 1, 3, 8, 13, 256, length })
                    {
                        auto left = input;
                        std::vector<float> right ((size_t) length, -5.0f);
                        if (fixed)
                            vxdsp::StereoGainLanes::applyFixedAtWidth (width, left.data(), right.data(), weight, g.left,
                                                                        g.right, 0.3f, count);
                        else
                            vxdsp::StereoGainLanes::applyBlockAtWidth (width, left.data(), right.data(), weight,
                                                                        gainLeft.data(), gainRight.data(), 0.3f, count);

                        for (int i = 0; i < length; ++i)
                        {
                            // The order of the factors is part of the check: weight, then gain,
                            // then 0.3, since another order can round differently.
                            const float v = input[(size_t) i] * weight;
                            const float gl = fixed ? g.left : gainLeft[(size_t) i];
                            const float gr = fixed ? g.right : gainRight[(size_t) i];
                            // From count on, the left side must still hold its input and the right
                            // side its -5 marker.
                            const float expectedLeft = i < count ? v * gl * 0.3f : input[(size_t) i];
                            const float expectedRight = i < count ? v * gr * 0.3f : -5.0f;
                            ASSERT_TRUE (sameBits (left[(size_t) i], expectedLeft) && sameBits (right[(size_t) i], expectedRight))
                                << "fixed " << fixed << " gains " << g.left << ", " << g.right << " width " << width << " count " << count << " at " << i;
                        }
                    }
}
} // namespace
