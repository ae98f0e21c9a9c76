/*
 * Tests the two-line comb effect and, at the end, its delay line alone. The control laws are
 * checked through static functions, the rest by running signals through a rig that attaches its
 * engine on construction. Delay times glide slowly from zero, so tests that depend on them play
 * seconds of silence first. They then read the times from a scratch block the engine leaves
 * behind, which holds the values of the last block processed.
 */
#include <gtest/gtest.h>

#include "engine/fx/FxUnitRig.h"
#include "engine/fx/comb/DualCombDelayLine.h"
#include "engine/fx/comb/VxRackFx_DualCombEngine.h"
#include "engine/fx/models/FxDualCombData.h"

#include <cmath>

namespace
{
struct DualCombRig : public FxUnitRig<FxDualCombData, VxRackFx_DualCombEngine>
{
    explicit DualCombRig (double rate = 44100.0, int block = 256) : FxUnitRig (rate, block)
    {
        start();
    }

    // Lets the smoothers move on while the delay lines receive only silence.
    void silence (double seconds)
    {
        juce::AudioBuffer<float> b (2, rig.samples (seconds));
        b.clear();
        rig.run (*engine, b);
    }

    // The delay-time signals the engine left in its scratch block (channel 0 line 1).
    float lastTime (int line) const { return rig.scratch[2].getSample (line, 0); }

};

TEST (VxRackFx_DualCombEngineTest, ParameterLaws)
{
    // The same control position means a different time in each range: 0.3 gives 3.6 ms in the
    // short one and 23.9 ms in the long one.
    struct Time { float x; bool isLong; float seconds; };
    for (const auto& c : { Time { 0.3f, false, 0.003606f }, Time { 0.3f, true, 0.023920f }, Time { 0.0f, false, 0.001f },
                           Time { 1.0f, false, 0.034965f }, Time { 1.0f, true, 0.299689f } })
        EXPECT_NEAR (VxRackFx_DualCombEngine::baseDelayTime (c.x, c.isLong), c.seconds, 2.0e-6f) << c.x << " " << c.isLong;

    // One control value is tried on both laws: feedback rises with it, from 0.4756 to 0.9990,
    // while the tone coefficient falls from 0.9 to 0.1.
    struct Law { float x, feedback, tone; };
    for (const auto& c : { Law { 0.0f, 0.4756f, 0.9f }, Law { 0.5f, 0.8678f, 0.545f }, Law { 1.0f, 0.9990f, 0.1f } })
    {
        EXPECT_NEAR (VxRackFx_DualCombEngine::feedbackCoefficient (c.x), c.feedback, 1.0e-4f) << c.x;
        EXPECT_NEAR (VxRackFx_DualCombEngine::toneCoefficient (c.x), c.tone, 1.0e-5f) << c.x;
    }

    struct Mix { float mix, wet, dry; };
    for (const auto& c : { Mix { 0.0f, 0.00001f, 0.99999f }, Mix { 1.0f, 1.0f, 0.0f } })
    {
        DualCombRig r;
        r.set ("fx_dualcomb_mix", c.mix);
        // The targets are read, not the ramped gains, so a few blocks are enough.
        r.silence (0.01);
        EXPECT_NEAR (r.engine->getWetTarget(), c.wet, 1.0e-6f);
        EXPECT_NEAR (r.engine->getDryTarget(), c.dry, 1.0e-6f);
    }
}

TEST (VxRackFx_DualCombEngineTest, DelayTimesGlideUpFromZeroThroughTheSmoother)
{
    DualCombRig r;
    r.set ("fx_dualcomb_delay1", 0.3f);
    r.set ("fx_dualcomb_delay2", 0.3f);
    r.set ("fx_dualcomb_delay1long", 1.0f);
    r.silence (0.5);
    EXPECT_NEAR (r.lastTime (0), 0.821f * 0.023920f, 0.001f) << "0.82 of the way after 0.5 s";
    r.silence (2.5);
    EXPECT_NEAR (r.lastTime (0), 0.023920f, 0.0002f);
    EXPECT_NEAR (r.lastTime (1), 0.003606f, 0.0002f);

    // The comb echo then comes one line-1 time after the impulse.
    r.set ("fx_dualcomb_mix", 1.0f);
    // Gives the new mix time to settle before the impulse.
    r.silence (0.1);
    auto b = r.rig.impulse (0.05, 1.0f, 1.0f);
    r.rig.run (*r.engine, b);
    const int expected = (int) (0.023920f * 44100.0f);
    int onset = 1;
    // The search starts after the impulse itself, and the length check ends it if no echo arrives.
    while (onset < b.getNumSamples() && std::abs (b.getSample (0, onset)) < 0.02f)
        ++onset;
    EXPECT_GE (onset, expected - 1);
    EXPECT_LE (onset, expected + 3);
}

TEST (VxRackFx_DualCombEngineTest, ModulationSignDecidesTheDirection)
{
    // A block of only negative values shortens; one with both signs lengthens.
    struct Case { bool allNegative; bool longer; };
    for (const auto& c : { Case { true, false }, Case { false, true } })
    {
        DualCombRig r;
        r.set ("fx_dualcomb_delay1", 0.5f);
        r.set ("fx_dualcomb_delay1_modsrc1", 8.0f);
        r.set ("fx_dualcomb_delay1_moddep1", 1.0f);
        // The alternating signal averages to zero, so an engine that used the mean would not move
        // the time at all.
        for (int i = 0; i < r.rig.blockSize; ++i)
            r.rig.modSources.setSample (0, i, c.allNegative ? -0.8f : (i % 2 == 0 ? 0.8f : -0.8f));
        // The glide needs seconds to come near its target; read too early, even the lengthened
        // time would lie below the base.
        r.silence (3.0);
        // The time without modulation; the 20 percent margins on either side leave room for the
        // rest of the glide.
        const float base = VxRackFx_DualCombEngine::baseDelayTime (0.5f, false);
        if (c.longer)
            EXPECT_GT (r.lastTime (0), base * 1.2f);
        else
            EXPECT_LT (r.lastTime (0), base * 0.8f);
    }
}

TEST (VxRackFx_DualCombEngineTest, CrossFeedbackDetunesTheSecondChannel)
{
    for (const bool cross : { false, true })
    {
        DualCombRig r;
        r.set ("fx_dualcomb_xfb", cross ? 1.0f : 0.0f);
        // Both lines reach their final times first, so the glide does not blur the comparison.
        r.silence (3.0);
        auto b = r.rig.impulse (0.2, 0.5f, 0.5f);
        r.rig.run (*r.engine, b);
        float difference = 0.0f;
        for (int i = 0; i < b.getNumSamples(); ++i)
            difference = juce::jmax (difference, std::abs (b.getSample (0, i) - b.getSample (1, i)));
        // Without cross feedback the channels must match exactly, not just closely, since both
        // receive the same impulse.
        if (cross)
            EXPECT_GT (difference, 0.01f);
        else
            EXPECT_EQ (difference, 0.0f);
    }
}

TEST (VxRackFx_DualCombEngineTest, ExtremeSettingsStayFiniteAndBounded)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        DualCombRig r (rate, 64);
        for (const char* id : { "fx_dualcomb_delay1", "fx_dualcomb_delay2", "fx_dualcomb_fb", "fx_dualcomb_tone",
                                "fx_dualcomb_mix", "fx_dualcomb_delay1_moddep1", "fx_dualcomb_tone_moddep1" })
            r.set (id, 1.0e9f);
        // The switches get a plain 1, so the long ranges and the cross feedback are on in every
        // round.
        for (const char* id : { "fx_dualcomb_delay1long", "fx_dualcomb_delay2long", "fx_dualcomb_xfb" })
            r.set (id, 1.0f);
        r.set ("fx_dualcomb_delay1_modsrc1", 8.0f);
        r.set ("fx_dualcomb_tone_modsrc1", 2.0f);
        // The wheel is held at -1 and the first source at 1, so the tone and the delay time are
        // pushed with opposite signs.
        r.rig.modScalars.setSample (0, 1, -1.0f);
        r.rig.modSources.getSingleChannelBlock (0).fill (1.0f);

        juce::AudioBuffer<float> b (2, r.rig.samples (0.5));
        for (int i = 0; i < b.getNumSamples(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                b.setSample (ch, i, 4.0f * std::sin (0.03f * (float) i));
        r.rig.run (*r.engine, b);
        EXPECT_TRUE (FxEngineRig::allFinite (b)) << rate;
        // The limit is fifteen times the input peak, which leaves room for build-up with a
        // feedback coefficient close to 1.
        EXPECT_LT (b.getMagnitude (0, b.getNumSamples()), 60.0f) << rate;
    }
}
} // namespace

// The rings start zeroed and a clear skips rings never written since; once
// written, a clear zeroes them again.
TEST (VxRackFx_DualCombEngineTest, LineClearsWhatWasWritten)
{
    DualCombDelayLine line;
    line.prepare (48000.0);
    const auto length = (size_t) line.getLength();
    ASSERT_GT (length, 0u);

    // Returns the largest magnitude over 79 spaced read positions. It is a sample of the ring, not
    // a scan of each cell.
    auto probe = [&line] (int channel)
    {
        float peak = 0.0f;
        for (float t = 0.0001f; t < 0.89f; t += 0.0113f)
            peak = std::max (peak, std::abs (line.read (channel, t)));
        return peak;
    };

    // This clear comes before any write, so the zeros read next must hold even if it skips the
    // rings.
    line.clear();
    EXPECT_EQ (probe (0), 0.0f);
    EXPECT_EQ (probe (1), 0.0f);

    // Each channel gets as many samples as one second at the prepared rate. The signs differ, but
    // the probe takes magnitudes, so one threshold serves both.
    for (int i = 0; i < 48000; ++i)
    {
        line.write (0, 0.5f);
        line.write (1, -0.5f);
    }
    // Shows that the probe does find written data; without it the zeros after the second clear
    // would prove nothing.
    EXPECT_GT (probe (0), 0.1f);
    EXPECT_GT (probe (1), 0.1f);

    line.clear();
    EXPECT_EQ (probe (0), 0.0f);
    EXPECT_EQ (probe (1), 0.0f);
}
