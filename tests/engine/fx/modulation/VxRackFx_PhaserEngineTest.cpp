/*
 * Checks a phaser on three levels: the targets its parameters map to, its static saturation curve,
 * and the sound it makes of steady sines. The gain helper measures one frequency at a time with
 * the sweep held nearly still, so that the peak of the blend can be located. The last two tests
 * compare the channels under different widths, and follow the feedback state through a switch-off
 * to show that it is kept while the input passes untouched.
 */
#include <gtest/gtest.h>

#include "engine/fx/modulation/ModFxRig.h"

#include <cmath>

namespace
{
TEST (VxRackFx_PhaserEngineTest, ParameterMaps)
{
    // A -1 marks a target the row does not check. The rate rows fit 0.05 * 400^v: 0.5 gives 0.05 *
    // 20 = 1 Hz and 1 gives 20 Hz. The wet side is half the mix with a floor of 1e-7, and the dry
    // side is what remains of 1.
    struct Case { const char* id; float value; float lfo, depth, wet, dry; };
    const Case cases[] = {
        { "fx_phaser_mix", 0.0f, -1, -1, 0.5f * 1.0e-7f, 1.0f },
        { "fx_phaser_mix", 1.0f, -1, -1, 0.5f, 0.5f },
        { "fx_phaser_depth", 0.0f, -1, 0.01f, -1, -1 },
        { "fx_phaser_depth", 0.25f, -1, 0.5f, -1, -1 },
        { "fx_phaser_rate", 0.0f, 0.05f, -1, -1, -1 },
        { "fx_phaser_rate", 0.5f, 1.0f, -1, -1, -1 },
        { "fx_phaser_rate", 1.0f, 20.0f, -1, -1, -1 },
    };

    for (const auto& c : cases)
    {
        PhaserRig r;
        r.set (c.id, c.value);
        r.settle (0.3); // the rate glides one step per block
        const auto label = testing::Message() << c.id << " " << c.value;
        if (c.lfo >= 0) { EXPECT_NEAR (r.engine->getLfoRateTarget(), c.lfo, 0.01f * c.lfo) << label; }
        if (c.depth >= 0) { EXPECT_NEAR (r.engine->getDepthTarget(), c.depth, 1.0e-5f) << label; }
        if (c.wet >= 0) { EXPECT_NEAR (r.engine->getWetTarget(), c.wet, 1.0e-6f) << label; }
        if (c.dry >= 0) { EXPECT_NEAR (r.engine->getDryTarget(), c.dry, 1.0e-6f) << label; }
    }
}

TEST (VxRackFx_PhaserEngineTest, SaturatorFollowsItsCurve)
{
    // The tolerance grows with the input because the saturator is an approximation. At 0 only the
    // 1e-9 is left, so silence has to stay silent.
    for (const float s : { 0.0f, 0.1f, -0.5f, 1.0f, 3.0f, -20.0f })
        EXPECT_NEAR (VxRackFx_PhaserEngine::softSaturate (s), s / std::sqrt (s * s + 1.0f), 0.07f * std::abs (s) + 1.0e-9f) << s;
    // At 1000 a relative tolerance would be 70 and prove nothing, so the ceiling is checked
    // directly.
    EXPECT_LT (std::abs (VxRackFx_PhaserEngine::softSaturate (1000.0f)), 1.1f);
}

// Sine at the sweep frequency (depth minimum, centre 0.5): both stages turn it
// by a full cycle, so the phased half adds to the dry half; far from it the
// stages turn it by half a cycle less and more, and the blend thins.
double gainAt (double hz, float center)
{
    PhaserRig r;
    r.set ("fx_phaser_depth", 0.0f);
    r.set ("fx_phaser_fb", 0.0f);
    r.set ("fx_phaser_center", center);
    r.set ("fx_phaser_mix", 1.0f);
    r.settle (0.2);
    // The low level of 0.1 keeps the saturator almost linear (the curve gives 0.0995), so the
    // result reads as a plain gain once divided by 0.1.
    auto b = r.sine (hz, 1.0, 0.1f);
    r.rig.run (*r.engine, b);
    return r.amplitudeAt (b, 0, hz, 24000) / 0.1;
}

TEST (VxRackFx_PhaserEngineTest, SweepFrequencyFollowsTheCenter)
{
    const double sweep = 80.0 * std::sqrt (6500.0 / 80.0) + 100.0; // about 821 Hz
    const double atSweep = gainAt (sweep, 0.5f);
    EXPECT_NEAR (atSweep, 1.06, 0.05) << "in phase, with the weak loop's lift";
    EXPECT_LT (gainAt (sweep, 0.1f), 0.8 * atSweep) << "moving the center moves the peak";
    EXPECT_LT (gainAt (sweep * 6.0, 0.5f), 0.8 * atSweep);
}

TEST (VxRackFx_PhaserEngineTest, WidthShiftsTheRightLfo)
{
    for (const float width : { 0.0f, 1.0f })
    {
        PhaserRig r;
        r.set ("fx_phaser_wid", width);
        r.set ("fx_phaser_rate", 0.8f);
        r.settle (0.1);
        auto b = r.sine (500.0, 0.5, 0.3f);
        r.rig.run (*r.engine, b);
        float difference = 0.0f;
        // Keeps the largest gap between the channels over the whole run, as the two sweeps can
        // cross and agree at single moments even when they are apart.
        for (int i = 0; i < b.getNumSamples(); ++i)
            difference = juce::jmax (difference, std::abs (b.getSample (0, i) - b.getSample (1, i)));
        if (width == 0.0f)
            EXPECT_LT (difference, 1.0e-4f) << "width clamps to 1e-7 cycles";
        else
            EXPECT_GT (difference, 0.05f);
    }
}

TEST (VxRackFx_PhaserEngineTest, SwitchingOffKeepsTheLoopAndPassesTheBlock)
{
    PhaserRig r;
    r.set ("fx_phaser_fb", 1.0f);
    auto loud = r.sine (300.0, 0.2, 0.8f);
    r.rig.run (*r.engine, loud);
    const float before = r.engine->getFeedbackSample (0);
    ASSERT_NE (before, 0.0f);

    r.set ("fx_phaser_onoff", 0.0f);
    auto fade = r.sine (300.0, 0.06, 0.8f); // through the 50 ms fade-out
    r.rig.run (*r.engine, fade);
    // Read only after the fade has ended, so it is the state the engine holds while off. The later
    // equality with it shows that the last block did not run the loop.
    const float kept = r.engine->getFeedbackSample (0);
    EXPECT_NE (kept, 0.0f) << "no reset when switched off";

    auto b = r.sine (300.0, 0.05, 0.5f);
    const auto copy = b;
    r.rig.run (*r.engine, b);
    // Exact equality is meant here: once the fade is over, even a rounding difference would show
    // that the signal is still being processed.
    for (int i = 0; i < b.getNumSamples(); ++i)
        ASSERT_EQ (b.getSample (0, i), copy.getSample (0, i)) << i;
    EXPECT_EQ (r.engine->getFeedbackSample (0), kept);
}
} // namespace
