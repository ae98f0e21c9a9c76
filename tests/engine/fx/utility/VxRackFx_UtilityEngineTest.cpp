/*
 * Feeds constant left and right samples through a gain, pan and width stage and compares the
 * output with values worked out by hand. The settled level comes first, then the two lookup laws
 * alone, then the path of a width change from block to block. Parameters set before start() give
 * the settled state; one set after it starts the glide.
 */
#include <gtest/gtest.h>

#include "engine/fx/FxUnitRig.h"
#include "engine/fx/models/FxUtilData.h"
#include "engine/fx/utility/VxRackFx_UtilityEngine.h"

#include <cmath>

namespace
{
using UtilRig = FxUnitRig<FxUtilData, VxRackFx_UtilityEngine>;

TEST (VxRackFx_UtilityEngineTest, WidthPanAndGainOnConstantChannels)
{
    const float l = 0.6f, rr = -0.3f;
    const float g12 = std::pow (10.0f, 12.0f / 20.0f);
    // Linear interpolation at 1e-7 between the first two of 128 table points, 0 and sqrt (1 /
    // 127): about 1.13e-6, so the channel panned away is tiny rather than exactly zero.
    const float sqrtTableAtTiny = 1.0e-7f * 127.0f * std::sqrt (1.0f / 127.0f);

    // With w = 2 times width, left is ((l + rr) + w (l - rr)) / max (2, 1 + w). At width 1 that is
    // (0.3 + 1.8) / 3 = 0.7, the same as l - rr / 3.
    struct Case { float gain, pan, width, left, right, tolerance; };
    for (const auto c : {
             Case { 0.5f, 0.5f, 0.5f, 0.707f * l, 0.707f * rr, 3.0e-3f },                         // defaults
             Case { 0.5f, 0.5f, 0.0f, 0.707f * (l + rr) / 2, 0.707f * (l + rr) / 2, 3.0e-3f },   // mono
             Case { 0.5f, 0.5f, 1.0f, 0.707f * (l - rr / 3), 0.707f * (rr - l / 3), 3.0e-3f },   // 200 %
             Case { 0.5f, 0.0f, 0.5f, l, rr * sqrtTableAtTiny, 1.0e-3f },                        // hard left
             Case { 0.5f, 1.0f, 0.5f, l * sqrtTableAtTiny, rr, 1.0e-3f },                        // hard right
             Case { 0.0f, 0.5f, 0.5f, 0.707f * l / g12, 0.707f * rr / g12, 3.0e-3f },            // -12 dB
             Case { 1.0f, 0.5f, 0.5f, 0.707f * l * g12, 0.707f * rr * g12, 3.0e-3f } })          // +12 dB
    {
        UtilRig r;
        r.set ("fx_utility_gain", c.gain);
        r.set ("fx_utility_pan", c.pan);
        r.set ("fx_utility_wid", c.width);
        r.start();
        auto out = r.runConstant (0.5, l, rr);
        const int last = out.getNumSamples() - 1;
        EXPECT_NEAR (out.getSample (0, last) / 1.39f, c.left, c.tolerance * std::abs (c.left) + 1.0e-6f)
            << c.gain << " " << c.pan << " " << c.width;
        EXPECT_NEAR (out.getSample (1, last) / 1.39f, c.right, c.tolerance * std::abs (c.right) + 1.0e-6f)
            << c.gain << " " << c.pan << " " << c.width;
    }
}

TEST (VxRackFx_UtilityEngineTest, TablesAtTheirKeyPoints)
{
    FxUtilData model;
    VxRackFx_UtilityEngine engine (&model);
    EXPECT_NEAR (engine.gainLaw (0.5f), 1.0f, 1.0e-4f); // 0.5 falls between two of the 128 points
    EXPECT_NEAR (engine.gainLaw (0.0f), std::pow (10.0f, -0.6f), 1.0e-6f);
    EXPECT_NEAR (engine.gainLaw (1.0f), std::pow (10.0f, 0.6f), 1.0e-5f);
    EXPECT_NEAR (engine.panLaw (0.5f), std::sqrt (0.5f), 2.0e-3f);
    EXPECT_FLOAT_EQ (engine.panLaw (1.0f), 1.0f);
    EXPECT_FLOAT_EQ (engine.panLaw (0.0f), 0.0f);
}

TEST (VxRackFx_UtilityEngineTest, WidthGlidesOneStepPerBlock)
{
    UtilRig r (48000.0, 64);
    r.start();
    r.runConstant (0.1, 1.0f, -1.0f);
    r.set ("fx_utility_wid", 0.0f);

    // L = 1, R = -1: the side part scales with w, so the left output falls
    // linearly from w = 1 to 0 over 48 blocks.
    for (int block = 1; block <= 48; ++block)
    {
        auto out = r.runConstant (64.0 / 48000.0, 1.0f, -1.0f);
        // At block 24 both w and o are 0.5, which gives about 0.49. One step is about 0.02, ten
        // times the tolerance, so a glide that runs one block early or late fails.
        const float w = 1.0f - (float) block / 48.0f * (1.0f - 2.0e-7f);
        const float o = 1.0f / juce::jmax (2.0f, 1.0f + w);
        EXPECT_NEAR (out.getSample (0, 63), 1.39f * 0.707f * 2.0f * o * w, 2.0e-3f) << block;
    }
}
} // namespace
