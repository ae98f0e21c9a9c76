/*
 * Checks the clip engine in two ways: its curves on single numbers, then whole renders through a
 * rig that couples the parameter model with the engine. A render test sets its parameters before
 * start(), runs a constant level long enough for the gains to settle and compares the last sample
 * with a value worked out by hand. The final test watches the model's display fields instead,
 * through which the engine reports a new curve.
 */
#include <gtest/gtest.h>

#include "engine/fx/FxUnitRig.h"
#include "engine/fx/distortion/VxRackFx_ClipEngine.h"
#include "engine/fx/models/FxClipData.h"

#include <cmath>

namespace
{
using ClipRig = FxUnitRig<FxClipData, VxRackFx_ClipEngine>;

TEST (VxRackFx_ClipEngineTest, CurvesOnSingleSamples)
{
    FxClipData model;
    VxRackFx_ClipEngine engine (&model);

    // The cubic is 1.1 (x - x^3 / 3) and stays at 1.1 * 2 / 3 = 0.7333 beyond 1. The sine takes x
    // times pi / 2, so 0.5 gives sin (pi / 4) and 2 gives 0; its argument stops at 3.236068, which
    // is why 3 and -40 are expected at the same size with opposite signs.
    struct Case { float x, cubic, sine; };
    for (const auto c : { Case { 0.0f, 0.0f, 0.0f }, Case { 0.5f, 1.1f * (0.5f - 0.333333f * 0.125f), std::sin (0.785398f) },
                          Case { 1.0f, 1.1f * 2.0f / 3.0f, 1.0f }, Case { -1.0f, -1.1f * 2.0f / 3.0f, -1.0f },
                          Case { 2.0f, 1.1f * 2.0f / 3.0f, 0.0f }, Case { 3.0f, 1.1f * 2.0f / 3.0f, std::sin (3.236068f) },
                          Case { -40.0f, -1.1f * 2.0f / 3.0f, -std::sin (3.236068f) } })
    {
        EXPECT_NEAR (VxRackFx_ClipEngine::cubicClip (c.x), c.cubic, 1.0e-6f) << c.x;
        EXPECT_NEAR (engine.sineClip (c.x), c.sine, 1.5e-3f) << c.x;
    }

    // Soft: within the bit-level root's error of x / sqrt (x^2 + 1), and odd.
    for (const float x : { 0.1f, 0.5f, 1.0f, 3.0f, 30.0f })
    {
        const float y = VxRackFx_ClipEngine::softClip (x);
        EXPECT_NEAR (y, x / std::sqrt (x * x + 1.0f), 0.07f * x / std::sqrt (x * x + 1.0f)) << x;
        EXPECT_FLOAT_EQ (VxRackFx_ClipEngine::softClip (-x), -y);
    }
    // At 1 the approximated root is 1.5 instead of 1.4142, so the result is 0.6667 against 0.7071:
    // about 6 % low, inside the 7 % allowed above.
    EXPECT_NEAR (VxRackFx_ClipEngine::softClip (1.0f), 1.0f / 1.5f, 1.0e-6f);

    // Hard: the antiderivative difference quotient, or the plain clip for (nearly) equal samples.
    EXPECT_NEAR (VxRackFx_ClipEngine::hardClip (0.5f, 0.3f), 0.4f, 1.0e-6f);
    EXPECT_NEAR (VxRackFx_ClipEngine::hardClip (3.0f, 2.0f), 1.0f, 1.0e-6f);
    // The antiderivative is x^2 / 2 up to 1 and |x| - 0.5 beyond it, so a step from 0 to 2 gives
    // 1.5 / 2 = 0.75, although 2 alone would clip to 1.
    EXPECT_NEAR (VxRackFx_ClipEngine::hardClip (2.0f, 0.0f), (1.5f - 0.0f) / 2.0f, 1.0e-6f);
    EXPECT_FLOAT_EQ (VxRackFx_ClipEngine::hardClip (1.7f, 1.7f + 5.0e-8f), 1.0f);
    // Equal samples would turn the quotient into 0 / 0, so this path has to fall back to the plain
    // clip.
    EXPECT_FLOAT_EQ (VxRackFx_ClipEngine::hardClip (0.25f, 0.25f), 0.25f);
}

TEST (VxRackFx_ClipEngineTest, FullScaleMaterialClipsAtTheCurveLevelAtThresholdOne)
{
    // Modes 0, 1 and 2 select the hard, soft and cubic curve. The channels get opposite signs, so
    // the curves must act alike on both polarities.
    struct Case { int mode; float level, expected; };
    for (const auto c : { Case { 0, 3.0f, 1.0f }, Case { 2, 3.0f, 1.1f * 2.0f / 3.0f }, Case { 0, 0.5f, 0.5f },
                          Case { 1, 3.0f, VxRackFx_ClipEngine::softClip (3.0f) } })
    {
        ClipRig r;
        r.set ("fx_clip_mode", (float) c.mode);
        r.start();
        auto out = r.runConstant (0.2, c.level, -c.level);
        EXPECT_NEAR (out.getSample (0, out.getNumSamples() - 1), c.expected, 2.0e-3f) << c.mode << " " << c.level;
        EXPECT_NEAR (out.getSample (1, out.getNumSamples() - 1), -c.expected, 2.0e-3f) << c.mode << " " << c.level;
    }
}

TEST (VxRackFx_ClipEngineTest, ThresholdRaisesBeforeAndLowersAfterTheCurve)
{
    for (const float threshold : { 0.0f, 0.5f, 1.0f })
    {
        ClipRig r;
        r.set ("fx_clip_thresh", threshold);
        r.start();
        r.runConstant (0.05, 0.0f, 0.0f);

        // Threshold 0.5 gives 12 dB: a drive of 3.98 and a clip point of 0.251 after the
        // compensation. At threshold 0 the drive is 15.85 and the clip point 0.063, so the quiet
        // level of 0.05 still fits below it.
        const float drive = std::pow (10.0f, 24.0f * (1.0f - juce::jlimit (1.0e-7f, 0.999999f, threshold)) / 20.0f);
        EXPECT_NEAR (r.engine->getDriveTarget(), drive, drive * 1.0e-4f);
        EXPECT_NEAR (r.engine->getCompensationTarget(), 1.0f / drive, 1.0e-4f / drive);

        // A level below the raised clip point comes out unchanged; above it, at the clip point.
        auto quiet = r.runConstant (0.1, 0.05f, 0.05f);
        EXPECT_NEAR (quiet.getSample (0, quiet.getNumSamples() - 1), 0.05f, 1.0e-3f) << threshold;
        auto loud = r.runConstant (0.1, 2.0f, 2.0f);
        EXPECT_NEAR (loud.getSample (0, loud.getNumSamples() - 1), 1.0f / drive, 2.0e-3f / drive) << threshold;
    }
}

TEST (VxRackFx_ClipEngineTest, OutputGainAndDryWet)
{
    // The output control spans 24 dB per unit, so 0.5 is +12 dB. A dry/wet of 0.25 gives 0.25 * 1
    // + 0.75 * 3 = 2.5.
    struct Case { float out, dw, expected; };
    // Hard clip of a DC level of 3 gives 1; the dry part keeps the 3.
    for (const auto c : { Case { 0.0f, 1.0f, 1.0f }, Case { 0.5f, 1.0f, std::pow (10.0f, 12.0f / 20.0f) },
                          Case { -1.0f, 1.0f, std::pow (10.0f, -24.0f / 20.0f) }, Case { 0.0f, 0.25f, 0.25f + 0.75f * 3.0f },
                          Case { 0.0f, 0.0f, 3.0f } })
    {
        ClipRig r;
        r.set ("fx_clip_out", c.out);
        r.set ("fx_clip_dw", c.dw);
        r.start();
        auto out = r.runConstant (0.2, 3.0f, 3.0f);
        EXPECT_NEAR (out.getSample (1, out.getNumSamples() - 1), c.expected, c.expected * 2.0e-3f) << c.out << " " << c.dw;
    }
}

TEST (VxRackFx_ClipEngineTest, ModeChangeRaisesTheCurveFlagOnce)
{
    ClipRig r;
    r.start();
    r.runConstant (0.01, 0.1f, 0.1f);
    // Drops whatever the start raised, so that the flag seen later can only come from a mode
    // change.
    r.model.displayChanged.store (false);

    r.runConstant (0.05, 0.1f, 0.1f);
    EXPECT_FALSE (r.model.displayChanged.load());

    // Out-of-range modes are clamped, giving 3, 1, 3, 0. The order matters: 7 follows 1 so that
    // its clamped value still differs from the mode before it.
    for (const int mode : { 3, 1, 7, -2 })
    {
        r.set ("fx_clip_mode", (float) mode);
        r.runConstant (0.01, 0.1f, 0.1f);
        EXPECT_TRUE (r.model.displayChanged.exchange (false)) << mode;
        EXPECT_EQ (r.model.displayMode.load(), juce::jlimit (0, 3, mode));
        EXPECT_EQ (r.model.displayRange.load(), 1.0f);
        r.runConstant (0.05, 0.1f, 0.1f);
        EXPECT_FALSE (r.model.displayChanged.load()) << mode;
    }
}
} // namespace
