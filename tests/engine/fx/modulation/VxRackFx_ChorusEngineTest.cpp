/*
 * Tests how the chorus turns its parameters into gains and rates, and where its delayed copies
 * land in time. Parameter checks set one id, run a few blocks and read the engine's targets. The
 * audio checks send an impulse into the left channel only: what returns on the left shows the
 * delay taps, and what appears on the right can only come from the cross term. A last test
 * separates clearing the delay lines from restarting the LFOs.
 */
#include <gtest/gtest.h>

#include "engine/fx/modulation/ModFxRig.h"

#include <cmath>

namespace
{
TEST (VxRackFx_ChorusEngineTest, ParameterMaps)
{
    struct Case { const char* id; float value; float rate, depth, cross, wet, dry; };
    const float tiny = std::sqrt (1.0e-7f);
    // A field of -1 means not checked in that row. Mix follows a square-root law on both sides: at
    // 0.5 wet is 0.707 x 0.707, about 0.5, and dry is 0.707 + 0.293 x 0.707, about 0.914. The tiny
    // term appears because the ends stop at 1e-7 and not at zero.
    const Case cases[] = {
        { "fx_chorus_mix", 0.0f, -1, -1, -1, 0.707f * tiny, 0.707f + 0.293f },
        { "fx_chorus_mix", 1.0f, -1, -1, -1, 0.707f, 0.707f + 0.293f * tiny },
        { "fx_chorus_mix", 0.5f, -1, -1, -1, 0.707f * std::sqrt (0.5f), 0.707f + 0.293f * std::sqrt (0.5f) },
        { "fx_chorus_rate", 0.0f, 0.31f, -1, -1, -1, -1 },
        { "fx_chorus_rate", 1.0f, 2.8f, -1, -1, -1, -1 },
        { "fx_chorus_depth", 0.0f, -1, 0.1f, -1, -1, -1 },
        { "fx_chorus_depth", 1.0f, -1, 0.99f, -1, -1, -1 },
        { "fx_chorus_fb", 0.6f, -1, -1, -0.6f, -1, -1 },
        { "fx_chorus_fb", 0.0f, -1, -1, -1.0e-7f, -1, -1 },
    };

    for (const auto& c : cases)
    {
        ChorusRig r;
        r.set (c.id, c.value);
        // The engine works out its targets while processing, so some audio has to run before they
        // are read.
        r.settle (0.01);
        const auto label = testing::Message() << c.id << " " << c.value;
        if (c.rate >= 0) { EXPECT_NEAR (r.engine->getRateTarget(), c.rate, 0.004f) << label; }
        if (c.depth >= 0) { EXPECT_NEAR (r.engine->getDepthTarget(), c.depth, 1.0e-5f) << label; }
        // Cross targets are negative, so this guard compares with the -1 marker and not with 0 as
        // the others do.
        if (c.cross > -1) { EXPECT_NEAR (r.engine->getCrossTarget(), c.cross, 1.0e-7f) << label; }
        if (c.wet >= 0) { EXPECT_NEAR (r.engine->getWetTarget(), c.wet, 1.0e-5f) << label; }
        if (c.dry >= 0) { EXPECT_NEAR (r.engine->getDryTarget(), c.dry, 1.0e-5f) << label; }
    }
}

// An impulse into the left channel only; mix 1, depth at its minimum.
juce::AudioBuffer<float> leftImpulseResponse (float cross, double rate = 48000.0)
{
    ChorusRig r (rate);
    r.set ("fx_chorus_mix", 1.0f);
    r.set ("fx_chorus_depth", 0.0f);
    r.set ("fx_chorus_fb", cross);
    // Lets the new settings take hold first, so the impulse meets a steady sweep depth.
    r.settle (0.05);
    auto b = r.rig.impulse (0.1, 1.0f, 0.0f);
    r.rig.run (*r.engine, b);
    return b;
}

TEST (VxRackFx_ChorusEngineTest, TapsSitAroundEightHundredAndTwelveHundredSamples)
{
    // The taps are fixed in samples, not in time: 800 samples last 16.7 ms at 48 kHz but 8.3 ms at
    // 96 kHz, and the same windows fit both.
    for (const double rate : { 48000.0, 96000.0 })
    {
        const auto b = leftImpulseResponse (0.0f, rate);
        // Depth minimum: 0.1 x 384 = 38.4 samples of sweep around each tap.
        double near800 = 0.0, near1200 = 0.0, elsewhere = 0.0;
        // Sample 0 holds the dry impulse and would swamp the energy sums. The window of 45 leaves
        // a small margin over the 38.4 samples of sweep.
        for (int i = 1; i < b.getNumSamples(); ++i)
        {
            const double e = (double) b.getSample (0, i) * b.getSample (0, i);
            if (std::abs (i - 800) < 45) near800 += e;
            else if (std::abs (i - 1200) < 45) near1200 += e;
            else elsewhere += e;
        }
        EXPECT_GT (near800, 0.1) << rate;
        EXPECT_GT (near1200, 0.1) << rate;
        EXPECT_LT (elsewhere, 0.01 * (near800 + near1200)) << rate;

        for (int i = 0; i < b.getNumSamples(); ++i)
            ASSERT_EQ (b.getSample (1, i), 0.0f) << "no cross term at amount 0, sample " << i;
    }
}

TEST (VxRackFx_ChorusEngineTest, CrossTermAddsTheOtherChannelInverted)
{
    const auto b = leftImpulseResponse (1.0f);
    int peak = 0;
    for (int i = 1; i < b.getNumSamples(); ++i)
        if (std::abs (b.getSample (1, i)) > std::abs (b.getSample (1, peak)))
            peak = i;
    EXPECT_GT (std::abs (b.getSample (1, peak)), 0.05f);
    EXPECT_LT (b.getSample (1, peak), 0.0f) << "inverted";
    // The inverted copy has to arrive at one of the same two taps.
    EXPECT_TRUE (std::abs (peak - 800) < 45 || std::abs (peak - 1200) < 45) << peak;
}

TEST (VxRackFx_ChorusEngineTest, ResetSilencesTheLinesButKeepsTheLfos)
{
    ChorusRig r;
    r.set ("fx_chorus_mix", 1.0f);
    // Fills the delay lines with a level of 0.5 that would be heard again if clearing missed
    // anything.
    r.settle (0.1, 0.5f);
    const float phaseBefore = r.engine->getPhase (0);
    EXPECT_GT (phaseBefore, 0.0f);
    r.engine->clearBuffers();
    EXPECT_EQ (r.engine->getPhase (0), phaseBefore);

    // 4800 samples reach well past the later tap near 1200, so any remains would have come out by
    // then.
    juce::AudioBuffer<float> silence (2, 4800);
    silence.clear();
    r.rig.run (*r.engine, silence);
    EXPECT_EQ (silence.getMagnitude (0, 4800), 0.0f);
}
} // namespace
